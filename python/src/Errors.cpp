/*
 * Maps C++ failures to Python exceptions along two paths. Refuse throws directly for checks made
 * in the binding, while the translator installed by BindErrors handles what escapes from a bound
 * call. Both use IsValueRefusal to decide what becomes a ValueError, so the two paths agree.
 */
#include "Errors.h"

#include <exception>

#include "orvmotion/AdsException.h"
#include "orvmotion/Diagnostics.h"

namespace OrvPy {
namespace {

PyObject* adsErrorType = nullptr;

// The match is on the full text, prefix included; a message that differs in one character is not a
// ValueError.
bool IsValueRefusal(const std::string& message) {
    return message == kArgumentOutOfRange || message == kInvalidArgument;
}

void RaiseAdsError(long code) {
    namespace Diagnostics = Orvane::Motion::Diagnostics;
    py::object error =
        py::reinterpret_borrow<py::object>(adsErrorType)(Diagnostics::DescribeAdsError(code));
    // Set on the instance, these hide the class-level defaults that BindErrors puts on AdsError.
    error.attr("code") = code;
    error.attr("name") = Diagnostics::AdsErrorName(code);
    PyErr_SetObject(adsErrorType, error.ptr());
}

}  // namespace

void Refuse(const std::string& message) {
    if (IsValueRefusal(message)) throw py::value_error(message);
    throw std::runtime_error(message);
}

void BindErrors(py::module_& module) {
    adsErrorType = PyErr_NewExceptionWithDoc(
        "orvmotion.AdsError",
        "A failed exchange with the controller. `code` is the ADS result code, `name` its "
        "name (\"SymbolNotFound\" for 0x710, \"\" for a code without one).",
        PyExc_RuntimeError, nullptr);
    // The module gets a reference of its own; the one from the creation stays with adsErrorType,
    // which RaiseAdsError uses later.
    module.attr("AdsError") = py::reinterpret_borrow<py::object>(adsErrorType);
    module.attr("AdsError").attr("code") = 0;
    module.attr("AdsError").attr("name") = "";

    py::register_exception_translator([](std::exception_ptr pending) {
        try {
            if (pending) std::rethrow_exception(pending);
        } catch (const py::error_already_set&) {
            // Throwing again from a translator hands the exception to the next one, so pybind11's
            // own handling applies. These two types derive from std::exception and must be caught
            // before that handler.
            throw;
        } catch (const py::builtin_exception&) {
            throw;
        } catch (const Orvane::Motion::AdsException& error) {
            RaiseAdsError(error.GetAdsErrorCode());
        } catch (const std::exception& error) {
            if (!IsValueRefusal(error.what())) throw;
            PyErr_SetString(PyExc_ValueError, error.what());
        }
    });
}

}  // namespace OrvPy
