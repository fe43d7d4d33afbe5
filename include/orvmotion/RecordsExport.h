#pragma once

// ORVMOTION_RECORDS_API marks what liborvmotion-records exports, as Export.h does for the
// library itself.
#if defined(ORVMOTION_RECORDS_BUILDING)
#if defined(_WIN32)
#define ORVMOTION_RECORDS_API __declspec(dllexport)
#else
// Gives a class or function default visibility: exported from the shared library.
#define ORVMOTION_RECORDS_API __attribute__((visibility("default")))
#endif
#elif defined(ORVMOTION_RECORDS_STATIC)
#define ORVMOTION_RECORDS_API
#elif defined(_WIN32)
#define ORVMOTION_RECORDS_API __declspec(dllimport)
#else
// Gives a class or function default visibility: exported from the shared library.
#define ORVMOTION_RECORDS_API __attribute__((visibility("default")))
#endif
