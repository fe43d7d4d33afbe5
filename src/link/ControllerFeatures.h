#pragma once

// Whether the connected controller has a feature of the version table
// (wire/ControllerFeature.h): asked of the version the link read at its last connection (none
// before the first, so no feature then); the test is the link's lock-free packed comparison.

#include "link/AdsConnection.h"
#include "wire/ControllerFeature.h"

inline bool Has(const AdsConnection& link, ControllerFeature feature) {
    return link.IsVersionAtLeast(VersionOf(feature).version);
}
