#pragma once

// C++ enumerations as Python enum.IntEnum classes. Each enumeration gets one IntEnum class,
// made at import; arguments accept any int (an IntEnum is one), results come back as members,
// or as plain ints for values the controller reports outside the list.

#include <pybind11/pybind11.h>

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

namespace OrvPy {

namespace py = pybind11;

// The IntEnum class of `E`; set once by BindIntEnum and kept for the life of the process.
template <class E>
PyObject*& IntEnumClass() {
    static PyObject* type = nullptr;
    return type;
}

// Makes `scope.<name>` an IntEnum with `members` and, as C++ does for a nested unscoped
// enumeration, puts every member on `scope` as well (not for a scoped one).
template <class E>
void BindIntEnum(py::handle scope, const char* name,
                 std::initializer_list<std::pair<const char*, E>> members, const char* doc) {
    constexpr bool kMembersOnScope = std::is_convertible_v<E, long long>;
    py::list items;
    for (const auto& [memberName, value] : members) {
        items.append(py::make_tuple(memberName, static_cast<long long>(value)));
    }
    const std::string qualifiedName =
        py::hasattr(scope, "__qualname__")
            ? py::str(scope.attr("__qualname__")).cast<std::string>() + "." + name
            : std::string(name);
    const py::object module =
        py::hasattr(scope, "__module__") ? scope.attr("__module__") : scope.attr("__name__");
    py::object type = py::module_::import("enum").attr("IntEnum")(
        name, items, py::arg("module") = module, py::arg("qualname") = qualifiedName);
    type.attr("__doc__") = doc;
    scope.attr(name) = type;
    if (kMembersOnScope) {
        for (const auto& member : members) scope.attr(member.first) = type.attr(member.first);
    }
    IntEnumClass<E>() = type.release().ptr();
}

template <class E>
struct IntEnumCaster {
    PYBIND11_TYPE_CASTER(E, py::detail::const_name("int"));

    bool load(py::handle source, bool) {
        if (!source || !PyLong_Check(source.ptr())) return false;
        int overflow = 0;
        const long long raw = PyLong_AsLongLongAndOverflow(source.ptr(), &overflow);
        using Underlying = std::underlying_type_t<E>;
        if (overflow != 0 || (raw == -1 && PyErr_Occurred()) ||
            raw != static_cast<long long>(static_cast<Underlying>(raw))) {
            PyErr_Clear();
            return false;
        }
        value = static_cast<E>(static_cast<Underlying>(raw));
        return true;
    }

    static py::handle cast(E source, py::return_value_policy, py::handle) {
        const auto raw = static_cast<long long>(source);
        PyObject* member = PyObject_CallFunction(IntEnumClass<E>(), "L", raw);
        if (member != nullptr) return member;
        PyErr_Clear();  // not a member: the controller's own code, passed through
        return PyLong_FromLongLong(raw);
    }
};

}  // namespace OrvPy

// Declares the caster of enumeration `E`, shown as `PyName` in signatures.
#define ORVPY_INT_ENUM(E, PyName)                        \
    namespace pybind11::detail {                         \
    template <>                                          \
    struct type_caster<E> : OrvPy::IntEnumCaster<E> {    \
        static constexpr auto name = const_name(PyName); \
    };                                                   \
    }
