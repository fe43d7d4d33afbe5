#pragma once

// Keeps the C library loaded for the rest of the process once its link threads run: a host
// that unloads it (FreeLibrary from LabVIEW, MATLAB's unloadlibrary, dlclose) would otherwise
// take the threads' code away under them, or wait for them while holding the loader's lock.
// Later calls do nothing; a failure leaves the library as it was.

namespace OrvC {

void PinLibrary();

}  // namespace OrvC
