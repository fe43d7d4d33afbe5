// The extension module behind the `orvmotion` package.

#include <pybind11/pybind11.h>

#include "Bindings.h"
#include "Errors.h"
#include "ProfileArrays.h"
#include "orvmotion/Version.h"

// The name must match the built file, since importing it looks for PyInit__orvmotion. An exception
// thrown in this body makes the import fail.
PYBIND11_MODULE(_orvmotion, module) {
    module.doc() =
        "orvmotion: drive the alignment motion controller over ADS. Classes, operations and "
        "enumerations carry the names of the C++ library.";
    module.attr("__version__") = ORVMOTION_VERSION_STRING;
    // Comes first so that the library's exceptions are already translated when the other bindings
    // run.
    OrvPy::BindErrors(module);
    // Signatures are written when a function is bound, so types registered early show their Python
    // names in later ones.
    OrvPy::BindProfileTypes(module);
    OrvPy::BindSystem(module);
    OrvPy::BindMotion(module);
    OrvPy::BindAlignment(module);
    OrvPy::BindAdjustment(module);
    OrvPy::BindIoClasses(module);
    OrvPy::BindWaits(module);
    OrvPy::BindDiscovery(module);
    OrvPy::BindSecure(module);
    OrvPy::BindSimulator(module);
    OrvPy::BindMessages(module);
    OrvPy::BindNotifications(module);
    OrvPy::BindRecords(module);
    OrvPy::BindStatusPush(module);
}
