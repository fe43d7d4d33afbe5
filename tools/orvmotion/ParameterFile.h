#pragma once

// Parameter structures from JSON files: each structure member is a key of the same name.
// Missing keys keep the structure's defaults; an unknown key (with the nearest valid one), a
// value of the wrong type or a number outside the member's type is refused with a message
// naming the key.

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "NearestName.h"
#include "ToolError.h"
#include "orvmotion/ParameterFields.h"

namespace OrvTool {

// Parameter files are small; a larger file is refused before it is parsed.
inline constexpr std::size_t kMaxParameterFileBytes = 1024 * 1024;

// The JSON object in `path`; raises a usage error naming the file when it is not a regular
// file of at most kMaxParameterFileBytes, cannot be read or is not one JSON object.
nlohmann::json ReadJsonFile(const std::string& path);

// A JSON value of a member of type `type`, as the member's number (refusing what the type
// cannot hold), with `where` naming the key in errors.
double ConvertJsonValue(const nlohmann::json& value, Orvane::Motion::ParameterFields::Type type,
                        const std::string& where);

// The member `field` of `structure` as JSON of its type.
nlohmann::ordered_json FieldJson(const void* structure,
                                 const Orvane::Motion::ParameterFields::Field& field);

// The fields of a form for the structure: [{"key", "type" (bool, integer or number),
// "default", "unit", "rule"}, ...] in declaration order.
nlohmann::json FormFields(const Orvane::Motion::ParameterFields::Structure& table);

// The keys of a parameter structure, from the library's table of its members.
template <class Struct>
class ParameterFields {
  public:
    // `structName` names the structure in messages ("a flat search").
    ParameterFields(std::string structName, const Orvane::Motion::ParameterFields::Structure& table)
        : structName_(std::move(structName)), table_(table) {}

    // The structure from its defaults and the keys of `document` (named `source` in errors).
    Struct Read(const nlohmann::json& document, const std::string& source) const {
        Struct result{};
        for (const auto& [key, value] : document.items()) {
            const auto* field = Orvane::Motion::ParameterFields::Find(table_, key);
            if (!field) {
                throw UsageError(fmt::format("{}: unknown key '{}' for {}{}", source, key,
                                             structName_, DidYouMean(key, Names())));
            }
            const double number =
                ConvertJsonValue(value, field->type, fmt::format("{}: '{}'", source, key));
            Orvane::Motion::ParameterFields::Set(&result, *field, number);
        }
        return result;
    }

    // Every member with its value, in declaration order.
    nlohmann::ordered_json Write(const Struct& value) const {
        nlohmann::ordered_json document = nlohmann::ordered_json::object();
        for (const auto& field : table_.fields) document[field.name] = FieldJson(&value, field);
        return document;
    }

    // The keys, in declaration order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& field : table_.fields) names.emplace_back(field.name);
        return names;
    }

    const Orvane::Motion::ParameterFields::Structure& Table() const { return table_; }

  private:
    std::string structName_;
    const Orvane::Motion::ParameterFields::Structure& table_;
};

}  // namespace OrvTool
