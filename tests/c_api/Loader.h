#ifndef ORVMOTION_TESTS_LOADER_H
#define ORVMOTION_TESTS_LOADER_H

/* Loads a library at run time and finds its functions by name, as LabVIEW, MATLAB, .NET and
 * ctypes do (LoadLibrary and GetProcAddress on Windows, dlopen and dlsym elsewhere). */

void* loader_open(const char* path);
void* loader_find(void* library, const char* name);
void loader_close(void* library);

#endif
