/*
 * Wraps dlopen, dlsym and dlclose, resolving every function symbol when the library loads.
 */
#include <dlfcn.h>

#include "Loader.h"

void* loader_open(const char* path) {
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* loader_find(void* library, const char* name) {
    return dlsym(library, name);
}

void loader_close(void* library) {
    dlclose(library);
}
