#include <dlfcn.h>

#include "c_api/PinLibrary.h"

namespace OrvC {

void PinLibrary() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PinLibrary), &info) == 0 || info.dli_fname == nullptr) {
        return;
    }
    // Opened once more without loading it again, and never to be unloaded.
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace OrvC
