#pragma once

// Parameter structures from JSON files: each structure member is a key of the same name.
// Missing keys keep the structure's defaults; an unknown key (with the nearest valid one), a
// value of the wrong type or a number outside the member's type is refused with a message
// naming the key.

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "NearestName.h"
#include "ToolError.h"

namespace OrvTool {

// Parameter files are small; a larger file is refused before it is parsed.
inline constexpr std::size_t kMaxParameterFileBytes = 1024 * 1024;

// The JSON object in `path`; raises a usage error naming the file when it is not a regular
// file of at most kMaxParameterFileBytes, cannot be read or is not one JSON object.
nlohmann::json ReadJsonFile(const std::string& path);

template <class T>
T ConvertJsonValue(const nlohmann::json& value, const std::string& where) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw UsageError(where + " must be true or false");
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) throw UsageError(where + " must be an integer");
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
        return value.get<T>();
    } else {
        if (!value.is_number()) throw UsageError(where + " must be a number");
        return value.get<T>();
    }
}

template <class Struct>
class ParameterFields {
  public:
    explicit ParameterFields(std::string structName) : structName_(std::move(structName)) {}

    template <class T>
    ParameterFields& Field(const char* name, T Struct::*member) {
        fields_.push_back(Entry{
            name,
            [member](Struct& target, const nlohmann::json& value, const std::string& where) {
                target.*member = ConvertJsonValue<T>(value, where);
            },
            [member](const Struct& source) { return nlohmann::ordered_json(source.*member); }});
        return *this;
    }

    // The structure from its defaults and the keys of `document` (named `source` in errors).
    Struct Read(const nlohmann::json& document, const std::string& source) const {
        Struct result{};
        for (const auto& [key, value] : document.items()) {
            const Entry* entry = Find(key);
            if (!entry) {
                throw UsageError(fmt::format("{}: unknown key '{}' for {}{}", source, key,
                                             structName_, DidYouMean(key, Names())));
            }
            entry->read(result, value, fmt::format("{}: '{}'", source, key));
        }
        return result;
    }

    // Every member with its value, in declaration order.
    nlohmann::ordered_json Write(const Struct& value) const {
        nlohmann::ordered_json document = nlohmann::ordered_json::object();
        for (const Entry& entry : fields_) document[entry.name] = entry.write(value);
        return document;
    }

    // The keys, in declaration order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& entry : fields_) names.push_back(entry.name);
        return names;
    }

  private:
    struct Entry {
        std::string name;
        std::function<void(Struct&, const nlohmann::json&, const std::string&)> read;
        std::function<nlohmann::ordered_json(const Struct&)> write;
    };

    const Entry* Find(const std::string& key) const {
        for (const Entry& entry : fields_) {
            if (entry.name == key) return &entry;
        }
        return nullptr;
    }

    std::string structName_;
    std::vector<Entry> fields_;
};

}  // namespace OrvTool
