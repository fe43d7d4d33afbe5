// The profile scan: parameters, start and stop, status, waits.

#include "c_api/CallGuard.h"
#include "c_api/Parameters.h"
#include "c_api/Units.h"
#include "c_api/Waits.h"
#include "orvmotion/Profile.h"
#include "orvmotion/Wait.h"

namespace {

using OrvC::Profile;

// Called from inside Guarded, because fetching the unit can itself refuse when the controller has
// no scan unit. That check is repeated on each call rather than remembered here.
Profile& Scan() {
    return OrvC::ScanUnit();
}

}  // namespace

extern "C" {

int32_t orv_scan_parameter_defaults(orv_scan_parameter* parameter) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        *parameter = OrvC::ToC(Profile::ProfileParameter{});
        return ORV_OK;
    });
}

int32_t orv_scan_set(const orv_scan_parameter* parameter, const orv_rotation_center* center) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        const auto values = OrvC::ToCpp(*parameter);
        const auto rotation = OrvC::CenterOf<Profile::RotationCenter>(center);
        // Asked for only after both inputs were converted, so input refused above neither touches
        // the scan nor makes the Profile.
        Profile& scan = Scan();
        // Without a centre the one-argument SetProfile runs; no zero centre is put in its place.
        return OrvC::UnitCode(rotation ? scan.SetProfile(values, *rotation)
                                       : scan.SetProfile(values));
    });
}

int32_t orv_scan_start(void) {
    return OrvC::Guarded([&] { return OrvC::UnitCode(Scan().Start()); });
}

int32_t orv_scan_stop(void) {
    return OrvC::Guarded([&] { return OrvC::UnitCode(Scan().Stop()); });
}

int32_t orv_scan_status(int32_t* status) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(status);
        *status = static_cast<int32_t>(Scan().GetProfileStatus());
        return ORV_OK;
    });
}

int32_t orv_scan_wait_done(int32_t timeout_ms, orv_wait_progress progress, void* user) {
    return OrvC::Guarded([&] {
        // The unit comes first, so a missing scan unit is reported ahead of a negative timeout or
        // a link that is down.
        Profile& scan = Scan();
        return OrvC::ConnectedWait(timeout_ms, progress, user, [&](auto timeout, auto each) {
            return Orvane::Motion::WaitUntilDone(scan, timeout, each);
        });
    });
}

int32_t orv_explain_scan(const orv_scan_parameter* parameter, const orv_rotation_center* center,
                         char* text, int32_t capacity, int32_t* needed) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        // Works on the converted parameters alone and does not call Scan, so explaining a profile
        // never makes the process's one Profile.
        return OrvC::ExplainInto<Profile::RotationCenter>(OrvC::ToCpp(*parameter), center, text,
                                                          capacity, needed);
    });
}

}  // extern "C"
