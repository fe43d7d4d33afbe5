#pragma once

// ORVMOTION_API marks what the library exports; everything else is hidden. The library's own
// units export; code that links its static modules (tests, a static build) reaches them
// directly; everyone else imports from the DLL on Windows.
#if defined(ORVMOTION_BUILDING)
#if defined(_WIN32)
#define ORVMOTION_API __declspec(dllexport)
#else
// Gives a class or function default visibility: exported from the shared library.
#define ORVMOTION_API __attribute__((visibility("default")))
#endif
#elif defined(ORVMOTION_STATIC)
#define ORVMOTION_API
#elif defined(_WIN32)
#define ORVMOTION_API __declspec(dllimport)
#else
// Gives a class or function default visibility: exported from the shared library.
#define ORVMOTION_API __attribute__((visibility("default")))
#endif
