/*
 * Carries parameter values between JSON text and the numbers of the library's field tables.
 * Reading starts with ReadJsonFile, which turns a file into one JSON object; ConvertJsonValue then
 * checks a single value against its member's type and hands it on as a double, the common form for
 * every member type. JsonOf goes the other way, and both FieldJson and FormFields rely on it, so
 * that current values and defaults are written alike. Refusals are raised as UsageError.
 */
#include "ParameterFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "NumberText.h"

namespace OrvTool {

// Goes from cheap to costly checks: file kind, open, size, syntax, then the shape of the top
// level. A caller can therefore loop over the result's keys without testing it again.
nlohmann::json ReadJsonFile(const std::string& path) {
    // Checked before opening: a FIFO or a device would block the open or never end.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A path that does not exist passes this test on purpose and is refused by the failed open
    // below, with the message for that case.
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw UsageError(fmt::format("parameter file '{}' is not a regular file", path));
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError(fmt::format("cannot open parameter file '{}'", path));
    // Read one byte beyond the limit, so that a file that grew meanwhile is refused too.
    std::string text(kMaxParameterFileBytes + 1, '\0');
    // A file shorter than the buffer sets the stream's fail bit, which is normal here; gcount()
    // gives the bytes really read. A file of 1048576 bytes passes, one more byte fills the buffer
    // and is refused.
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxParameterFileBytes) {
        throw UsageError(fmt::format("parameter file '{}' is larger than {} bytes", path,
                                     kMaxParameterFileBytes));
    }
    nlohmann::json document;
    // The key being read, for a number that no double holds (the parser raises before the
    // value reaches the callback).
    std::string key;
    // Returning true keeps every parsed value; the callback only listens. For {"speed": 1e999} it
    // has stored "speed" by the time the parser raises out_of_range, so the message can name that
    // key.
    const auto noteKey = [&key](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key) key = parsed.get<std::string>();
        return true;
    };
    try {
        document = nlohmann::json::parse(text, noteKey);
    } catch (const nlohmann::json::parse_error& error) {
        throw UsageError(fmt::format("{}: not valid JSON: {}", path, error.what()));
    } catch (const nlohmann::json::out_of_range&) {
        throw UsageError(NotFinite(fmt::format("{}: '{}'", path, key)));
    }
    if (!document.is_object()) {
        throw UsageError(fmt::format("{}: must hold one JSON object of parameter keys", path));
    }
    return document;
}

namespace {

using Orvane::Motion::ParameterFields::Type;

// Accepts what the parser stored as an integer and T can hold. 5.0 and 1e3 are stored as floating
// point and refused, although their values are whole.
template <class T>
double WholeNumber(const nlohmann::json& value, const std::string& where) {
    if (!value.is_number_integer()) throw UsageError(where + " must be an integer");
    // Each value is compared in the signedness it was stored with: read as signed,
    // 18446744073709551615 would turn into -1 and pass for an int. With T = unsigned short, 70000
    // fails against 65535 and -1 fails against the minimum 0.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <=
                                static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                          : value.get<std::int64_t>() >=
                                    static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                value.get<std::int64_t>() <=
                                    static_cast<std::int64_t>(std::numeric_limits<T>::max());
    if (!fits) {
        throw UsageError(fmt::format("{} must be an integer from {} to {}", where,
                                     +std::numeric_limits<T>::min(),
                                     +std::numeric_limits<T>::max()));
    }
    return static_cast<double>(value.get<T>());
}

}  // namespace

// Types are not mixed: 1 is refused for a Bool and true for a number. A Double also takes an
// integer, so 12 becomes 12.0.
double ConvertJsonValue(const nlohmann::json& value, Type type, const std::string& where) {
    switch (type) {
        case Type::Bool:
            if (!value.is_boolean()) throw UsageError(where + " must be true or false");
            return value.get<bool>() ? 1.0 : 0.0;
        case Type::Int32:
            return WholeNumber<int>(value, where);
        case Type::UInt16:
            return WholeNumber<unsigned short>(value, where);
        case Type::UInt32:
            return WholeNumber<unsigned int>(value, where);
        case Type::Double:
            break;
    }
    if (!value.is_number()) throw UsageError(where + " must be a number");
    return value.get<double>();
}

namespace {

// Inverse of ConvertJsonValue. The cast decides how the number prints: 5 as an Int32 gives 5, as a
// Double 5.0. Integer members need a value within their range, since casting a double that does
// not fit is undefined.
nlohmann::ordered_json JsonOf(double value, Type type) {
    switch (type) {
        case Type::Bool:
            return value != 0.0;
        case Type::Int32:
            return static_cast<int>(value);
        case Type::UInt16:
        case Type::UInt32:
            return static_cast<unsigned int>(value);
        case Type::Double:
            break;
    }
    return value;
}

const char* FormType(Type type) {
    switch (type) {
        case Type::Bool:
            return "bool";
        case Type::Double:
            return "number";
        // The three integer types share one word; a type added to the enum would also be shown as
        // "integer" until it gets a case here.
        default:
            return "integer";
    }
}

}  // namespace

nlohmann::ordered_json FieldJson(const void* structure,
                                 const Orvane::Motion::ParameterFields::Field& field) {
    return JsonOf(Orvane::Motion::ParameterFields::Get(structure, field), field.type);
}

nlohmann::json FormFields(const Orvane::Motion::ParameterFields::Structure& table) {
    nlohmann::json fields = nlohmann::json::array();
    for (const auto& field : table.fields) {
        fields.push_back({{"key", field.name},
                          {"type", FormType(field.type)},
                          {"default", JsonOf(field.defaultValue, field.type)},
                          {"unit", field.unit},
                          {"rule", field.rule}});
    }
    return fields;
}

}  // namespace OrvTool
