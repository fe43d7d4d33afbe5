/*
 * Tells which public features the connected controller supports and which version each one needs.
 * Both answers go through one table that maps a public feature to the link's version rule. Current
 * returns a snapshot by value, so a caller has to ask again to see a later change.
 */
#include "orvmotion/Capabilities.h"

#include <array>
#include <string>

#include "link/AdsConnection.h"
#include "link/ControllerFeatures.h"

namespace Orvane::Motion::Capabilities {
namespace {

// Each public feature by the version rule it follows.
constexpr ControllerFeature kRuleOf[kFeatureCount] = {
    ControllerFeature::StatusCodes,     ControllerFeature::IoAndAdjustment,
    ControllerFeature::IoAndAdjustment, ControllerFeature::IoAndAdjustment,
    ControllerFeature::AnalogInfo,      ControllerFeature::MotionParameters,
    ControllerFeature::PowerMeters,     ControllerFeature::PowerMeterPause,
};

}  // namespace

// The texts are built on the first call and kept until the process ends, so the returned pointer
// stays valid. A rule of {1, 2, 0} reads "1.2.0". `feature` indexes the array directly and must be
// below kFeatureCount.
const char* VersionNeeded(Feature feature) {
    static const std::array<std::string, kFeatureCount> kTexts = [] {
        std::array<std::string, kFeatureCount> texts;
        for (std::size_t i = 0; i < kFeatureCount; ++i) {
            const FeatureVersion needed = VersionOf(kRuleOf[i]);
            texts[i] = std::to_string(needed.version[0]) + "." + std::to_string(needed.version[1]) +
                       "." + std::to_string(needed.version[2]);
        }
        return texts;
    }();
    return kTexts[static_cast<std::size_t>(feature)].c_str();
}

Controller Current() {
    const AdsConnection& link = AdsConnection::GetInstance();
    const Diagnostics::ControllerInfo info = Diagnostics::GetControllerInfo();
    Controller controller;
    controller.versionText = info.versionText;
    controller.reported = info.reported;
    controller.bounds = info.bounds;
    controller.profilePacketSize = info.profilePacketSize;
    // The index is the numeric value of Feature, so kRuleOf must keep the order of that enum.
    for (std::size_t i = 0; i < kFeatureCount; ++i) controller.features[i] = Has(link, kRuleOf[i]);
    // Angle adjustment also needs a digital output to signal on.
    controller.features[static_cast<std::size_t>(Feature::AngleAdjustment)] =
        controller.Has(Feature::AngleAdjustment) && info.bounds.digitalOutputs > 0;
    return controller;
}

}  // namespace Orvane::Motion::Capabilities
