/*
 * Wraps LoadLibraryA, GetProcAddress and FreeLibrary, casting module handles and function
 * addresses to void pointers.
 */
#include <windows.h>

#include "Loader.h"

void* loader_open(const char* path) {
    return (void*)LoadLibraryA(path);
}

void* loader_find(void* library, const char* name) {
    return (void*)GetProcAddress((HMODULE)library, name);
}

void loader_close(void* library) {
    FreeLibrary((HMODULE)library);
}
