// Writes the library's parameter field tables for the .NET tests, one structure a line:
//   Owner.Name kind:member kind:member ...
// with kind b (bool), d (double) or i (an integer), so that the binding's structures are
// checked against the tables instead of a second list.
//   dotnet_parameter_fields OUTPUT

#include <fstream>

#include "orvmotion/ParameterFields.h"

namespace Fields = Orvane::Motion::ParameterFields;

namespace {

char KindOf(Fields::Type type) {
    switch (type) {
        case Fields::Type::Bool:
            return 'b';
        case Fields::Type::Double:
            return 'd';
        case Fields::Type::Int32:
        case Fields::Type::UInt16:
        case Fields::Type::UInt32:
            return 'i';
    }
    return '?';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ofstream out(argv[1]);
    for (const Fields::Structure* structure : Fields::All()) {
        out << structure->owner << '.' << structure->name;
        for (const Fields::Field& field : structure->fields) {
            out << ' ' << KindOf(field.type) << ':' << field.name;
        }
        out << '\n';
    }
    return out ? 0 : 1;
}
