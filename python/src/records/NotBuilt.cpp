// Builds without the run log (liborvmotion-records needs SQLite and libpq): orvmotion.runs
// says so when it is used.

#include "../Bindings.h"

namespace OrvPy {

void BindRecords(py::module_&) {}

}  // namespace OrvPy
