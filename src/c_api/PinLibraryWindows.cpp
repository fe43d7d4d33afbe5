#include <windows.h>

#include "c_api/PinLibrary.h"

namespace OrvC {

void PinLibrary() {
    HMODULE module = nullptr;
    // The DLL that holds this function, pinned: FreeLibrary no longer unloads it.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&PinLibrary), &module);
}

}  // namespace OrvC
