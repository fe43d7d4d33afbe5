#pragma once

// ORVMOTION_API marks what the library exports; everything else is hidden.
#if defined(ORVMOTION_STATIC)
#define ORVMOTION_API
#elif defined(_WIN32)
#if defined(ORVMOTION_BUILDING)
#define ORVMOTION_API __declspec(dllexport)
#else
#define ORVMOTION_API __declspec(dllimport)
#endif
#else
// Gives a class or function default visibility: exported from the shared library.
#define ORVMOTION_API __attribute__((visibility("default")))
#endif
