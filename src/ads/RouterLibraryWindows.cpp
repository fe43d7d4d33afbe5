/*
 * Loads the router library under a UTF-8 name and looks up its calls one by one. The five calls
 * that carry requests must all be found, or the library is released and the caller gets nullopt;
 * the two diagnostic calls may stay null.
 */
#include <windows.h>

#include <cstring>

#include "ads/RouterCalls.h"

namespace Orvane::Motion::Ads {

namespace {

std::wstring Wide(const std::string& text) {
    // The first conversion has no output buffer and only measures the UTF-16 length. The text size
    // is passed explicitly, so no terminator is counted; std::wstring adds its own.
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
    return wide;
}

// GetProcAddress hands out one generic function type; the call's own type is copied over it.
template <class Call>
bool Find(HMODULE module, const char* name, Call& call) {
    const FARPROC found = ::GetProcAddress(module, name);
    static_assert(sizeof found == sizeof call);
    // A name that is not found leaves the call at its null default.
    if (found != nullptr) std::memcpy(&call, &found, sizeof call);
    return found != nullptr;
}

}  // namespace

std::optional<RouterCalls> LoadRouterLibrary(const std::string& library) {
    if (library.empty()) return std::nullopt;
    const HMODULE module = ::LoadLibraryW(Wide(library).c_str());
    if (module == nullptr) return std::nullopt;
    RouterCalls calls;
    const bool complete = Find(module, "AdsPortOpenEx", calls.portOpen) &&
                          Find(module, "AdsPortCloseEx", calls.portClose) &&
                          Find(module, "AdsSyncReadReqEx2", calls.read) &&
                          Find(module, "AdsSyncWriteReqEx", calls.write) &&
                          Find(module, "AdsSyncReadWriteReqEx2", calls.readWrite);
    // No pointer into the library leaves this function on this path, so it can be unloaded.
    if (!complete) {
        ::FreeLibrary(module);
        return std::nullopt;
    }
    // The results are ignored: these two do not decide whether the router is usable.
    Find(module, "AdsSyncReadStateReqEx", calls.readState);
    Find(module, "AdsSyncReadDeviceInfoReqEx", calls.readDeviceInfo);
    return calls;
}

}  // namespace Orvane::Motion::Ads
