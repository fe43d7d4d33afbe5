#pragma once

// How the library's failures reach Python: AdsError (a RuntimeError with .code and .name)
// for a failed controller exchange, ValueError for "argument out of range" and "invalid
// argument", RuntimeError for everything else the library raises.

#include <pybind11/pybind11.h>

#include <string>

namespace OrvPy {

namespace py = pybind11;

inline constexpr const char* kArgumentOutOfRange = "Exception : argument out of range";
inline constexpr const char* kInvalidArgument = "Exception : invalid argument";
inline constexpr const char* kInvalidOperation = "Exception : invalid operation";

// Defines orvmotion.AdsError and installs the translation of the library's exceptions.
void BindErrors(py::module_& module);

// Raises the Python exception the library's refusal `message` maps to. For the checks made
// before a constructor that would end the process instead.
[[noreturn]] void Refuse(const std::string& message);

}  // namespace OrvPy
