// The link and the controller: routes, timeouts, address, connection and system state.

#include <atomic>
#include <chrono>

#include "c_api/CallGuard.h"
#include "c_api/PinLibrary.h"
#include "c_api/Waits.h"
#include "orvmotion/AdsRoute.h"
#include "orvmotion/Diagnostics.h"
#include "orvmotion/ErrorLogPath.h"
#include "orvmotion/System.h"
#include "orvmotion/Wait.h"

namespace {

using Orvane::Motion::System;
namespace Diagnostics = Orvane::Motion::Diagnostics;

// The initializer is positional, so its order must follow the declaration of orv_counts. Members
// of the same type that change places would still compile and would silently swap two counts.
orv_counts ToC(const Diagnostics::ControllerCounts& counts) {
    return {counts.axes,           counts.alignmentUnits,       counts.powerMeterChannels,
            counts.profileUnits,   counts.angleAdjustmentUnits, counts.digitalInputs,
            counts.digitalOutputs, counts.analogInputs,         counts.analogOutputs};
}

std::int32_t ToInt(bool value) {
    return value ? 1 : 0;
}

}  // namespace

extern "C" {

int32_t orv_add_route(const uint8_t* net_id, const char* host, uint16_t tcp_port) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointers({net_id, host});
        // Both pointers have been checked by now; the port goes on unchanged.
        Orvane::Motion::Ads::AddRoute(net_id, host, tcp_port);
        return ORV_OK;
    });
}

int32_t orv_remove_route(const uint8_t* net_id) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(net_id);
        Orvane::Motion::Ads::RemoveRoute(net_id);
        return ORV_OK;
    });
}

int32_t orv_set_local_net_id(const uint8_t* net_id) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(net_id);
        Orvane::Motion::Ads::SetLocalNetId(net_id);
        return ORV_OK;
    });
}

int32_t orv_set_timeouts(int32_t request_ms, int32_t connect_ms) {
    return OrvC::Guarded([&] {
        // Both values are checked before either is used, so a call with 500 and 0 is refused as a
        // whole and changes neither timeout.
        if (request_ms <= 0 || connect_ms <= 0) OrvC::Refuse(ORV_E_INVALID_ARGUMENT);
        Orvane::Motion::Ads::SetTimeouts(std::chrono::milliseconds(request_ms),
                                         std::chrono::milliseconds(connect_ms));
        return ORV_OK;
    });
}

int32_t orv_set_error_log_path(const char* path) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(path);
        Orvane::Motion::SetErrorLogPath(path);
        return ORV_OK;
    });
}

int32_t orv_set_address(const uint8_t* net_id) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(net_id);
        // The C++ call takes a mutable pointer but only copies the six bytes.
        uint8_t copy[6];
        // Reads exactly six bytes, so the caller's array must hold at least that many.
        for (int i = 0; i < 6; ++i) copy[i] = net_id[i];
        // Comes before SetAddress, so that the library is already pinned when the link's threads
        // can start.
        OrvC::PinLibrary();
        System::GetInstance().SetAddress(copy);
        // Noted last: if SetAddress does not complete, no address counts as set and
        // orv_wait_until_connected keeps answering at once.
        OrvC::NoteAddressSet();
        return ORV_OK;
    });
}

int32_t orv_wait_until_connected(int32_t timeout_ms) {
    return OrvC::Guarded([&] {
        OrvC::RequireTimeout(timeout_ms);
        // With no address there is nothing to wait for, so a call with 5000 ms returns immediately
        // instead of using up its time and reporting a timeout. The timeout itself is checked
        // first, so a bad one is refused in either case.
        if (!OrvC::AddressSet()) return ORV_E_NOT_CONNECTED;
        return Orvane::Motion::WaitUntilConnected(std::chrono::milliseconds(timeout_ms))
                   ? ORV_OK
                   : ORV_E_TIMEOUT;
    });
}

// Not being connected is an answer, not a failure: the call returns ORV_OK with 0 in *connected.
int32_t orv_is_connected(int32_t* connected) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(connected);
        *connected = ToInt(System::GetInstance().IsConnected());
        return ORV_OK;
    });
}

// The system's error goes to the out parameter as a plain number. The return value speaks only of
// the query.
int32_t orv_system_error(int32_t* system_error) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(system_error);
        *system_error = static_cast<int32_t>(System::GetInstance().GetCurrentErrorCode());
        return ORV_OK;
    });
}

int32_t orv_is_emergency(int32_t* emergency) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(emergency);
        *emergency = ToInt(System::GetInstance().IsEmergencyAsserted());
        return ORV_OK;
    });
}

// Taken from the diagnostics' link state, not from the call's own outcome, so ORV_OK here can go
// with a nonzero ADS code.
int32_t orv_last_ads_error(int32_t* ads_code) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(ads_code);
        *ads_code = static_cast<int32_t>(Diagnostics::GetLinkState().lastAdsError);
        return ORV_OK;
    });
}

int32_t orv_controller_version(char* text, int32_t capacity, int32_t* needed) {
    return OrvC::Guarded([&] {
        // The three caller arguments are handed to WriteText unchecked, since it is the one that
        // deals with them. The controller info lasts until the end of this expression, so the text
        // stays valid while it is being copied.
        return OrvC::WriteText(Diagnostics::GetControllerInfo().versionText, text, capacity,
                               needed);
    });
}

int32_t orv_controller_counts(orv_counts* reported, orv_counts* accepted) {
    return OrvC::Guarded([&] {
        // One reading serves both results, so the reported and the accepted counts belong
        // together. Either pointer may be NULL to skip that half, and with both NULL the call
        // still returns ORV_OK.
        const auto info = Diagnostics::GetControllerInfo();
        if (reported != nullptr) *reported = ToC(info.reported);
        if (accepted != nullptr) *accepted = ToC(info.bounds);
        return ORV_OK;
    });
}

}  // extern "C"
