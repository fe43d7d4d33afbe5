#pragma once

// Plain C++ structures as Python classes: keyword (or positional, in member order)
// construction from the C++ defaults, a repr that names every member, equality by value. The
// parameter structures take their members from the library's field tables, each attribute's
// doc giving its unit and rule.

#include <pybind11/pybind11.h>

#include <cstring>
#include <string>
#include <vector>

#include "orvmotion/ParameterFields.h"

namespace OrvPy {

namespace py = pybind11;

template <class T>
class StructBinder {
  public:
    StructBinder(py::handle scope, const char* name, const char* doc) : type_(scope, name, doc) {}

    // A parameter structure: its name and members from the library's table of `T`.
    StructBinder(py::handle scope, const Orvane::Motion::ParameterFields::Structure& table,
                 const char* doc)
        : type_(scope, table.name, doc) {
        using Orvane::Motion::ParameterFields::Type;
        for (const auto& field : table.fields) {
            switch (field.type) {
                case Type::Bool:
                    Property<bool>(field);
                    break;
                case Type::Int32:
                    Property<int>(field);
                    break;
                case Type::UInt16:
                    Property<unsigned short>(field);
                    break;
                case Type::UInt32:
                    Property<unsigned int>(field);
                    break;
                case Type::Double:
                    Property<double>(field);
                    break;
            }
            Names().emplace_back(field.name);
        }
    }

    template <class M>
    StructBinder& Field(const char* name, M T::*member) {
        type_.def_readwrite(name, member);
        Names().emplace_back(name);
        return *this;
    }

    // Call this last: _fields is a snapshot of the names recorded so far. The returned reference
    // points into the binder and is valid only as long as the binder lives.
    py::class_<T>& Finish() {
        type_.def(py::init(&Make), "Members start at the C++ defaults; any may be given by name.");
        type_.def("__repr__", &Repr);
        type_.def("__eq__", [](py::object self, py::object other) {
            if (!py::isinstance(other, self.get_type())) return false;
            for (const auto& name : Names()) {
                if (!self.attr(name.c_str()).equal(other.attr(name.c_str()))) return false;
            }
            return true;
        });
        // Members can be changed after construction, so a hash by value would not stay stable.
        // With None, hash() raises TypeError and the object cannot be a dictionary key.
        type_.attr("__hash__") = py::none();
        py::tuple fields(Names().size());
        for (std::size_t i = 0; i < Names().size(); ++i) fields[i] = py::str(Names()[i]);
        type_.attr("_fields") = fields;
        return type_;
    }

  private:
    // The member at the field's offset, converted and checked as an attribute of type M.
    template <class M>
    void Property(const Orvane::Motion::ParameterFields::Field& field) {
        const std::size_t offset = field.offset;
        std::string doc = *field.unit ? std::string("in ") + field.unit : std::string();
        if (*field.rule) doc += (doc.empty() ? "" : "; ") + std::string(field.rule);
        type_.def_property(
            field.name,
            [offset](const T& self) {
                M value;
                std::memcpy(&value, reinterpret_cast<const unsigned char*>(&self) + offset,
                            sizeof value);
                return value;
            },
            [offset](T& self, M value) {
                std::memcpy(reinterpret_cast<unsigned char*>(&self) + offset, &value, sizeof value);
            },
            doc.c_str());
    }

    // One list per structure type, static because the bound methods read it long after the binder
    // is gone.
    static std::vector<std::string>& Names() {
        static std::vector<std::string> names;
        return names;
    }

    static T Make(const py::args& args, const py::kwargs& kwargs) {
        T value{};
        // A view of `value` that the member setters convert and check through.
        const py::object view = py::cast(&value, py::return_value_policy::reference);
        const auto& names = Names();
        if (args.size() > names.size()) {
            throw py::type_error(TypeName(view) + " takes at most " + std::to_string(names.size()) +
                                 " positional arguments");
        }
        // Assignment runs the property setter, which writes into value and raises TypeError for an
        // argument it cannot convert.
        for (std::size_t i = 0; i < args.size(); ++i) view.attr(names[i].c_str()) = args[i];
        for (const auto& [key, item] : kwargs) {
            const auto name = py::cast<std::string>(key);
            bool known = false;
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] != name) continue;
                // Positional arguments fill the first members, so a keyword for one of those is a
                // duplicate. With one positional argument, the member at index 0 is refused and
                // the one at index 1 is accepted.
                if (i < args.size()) {
                    throw py::type_error(TypeName(view) + " got " + name + " twice");
                }
                known = true;
            }
            // Checked before the assignment so that an unknown keyword gives a TypeError, as a
            // Python function would, not the AttributeError of a failed attribute write.
            if (!known) throw py::type_error(TypeName(view) + " has no member '" + name + "'");
            view.attr(name.c_str()) = item;
        }
        return value;
    }

    static std::string TypeName(const py::handle& self) {
        // The qualified name includes the enclosing class, so a nested structure is shown with its
        // scope in errors and repr.
        return py::str(self.get_type().attr("__qualname__")).cast<std::string>();
    }

    static std::string Repr(const py::object& self) {
        std::string text = TypeName(self) + "(";
        const auto& names = Names();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) text += ", ";
            text += names[i] + "=" + py::repr(self.attr(names[i].c_str())).cast<std::string>();
        }
        return text + ")";
    }

    py::class_<T> type_;
};

// A parameter structure of the library as a Python class named as the structure.
template <class T>
void BindParameterStructure(py::handle scope, const char* doc) {
    StructBinder<T>(scope, Orvane::Motion::ParameterFields::Of<T>(), doc).Finish();
}

}  // namespace OrvPy
