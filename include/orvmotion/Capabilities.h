#pragma once

// What the connected controller offers, in one place: its counts, the highest numbers the
// classes accept, and what its version has. And the checks the constructors make, answered
// instead of ending the process, so that a front end (a binding, a form, a C API) can refuse
// a number before it constructs an object, without copying the rules.
//
// Every call is thread-safe, sends nothing and raises nothing beyond std::bad_alloc. The
// answers follow the link: its defaults before the first connection, then the controller of
// the last one. A check followed by a construction is not atomic: two threads that construct
// counted objects (groups, stages, default alignments, the profile) at once may both pass.

#include <array>
#include <cstddef>
#include <string>

#include "orvmotion/Diagnostics.h"
#include "orvmotion/Export.h"

namespace Orvane::Motion::Capabilities {

// What a controller's version offers.
enum class Feature {
    StatusCodes,       // 1.3.0: the controller's own codes for axes, groups and stages
                       // (GetErrorCode, GetStatus) and its own limit guard
    Io,                // 1.3.0: IO
    AngleAdjustment,   // 1.3.0, with a digital output: AngleAdjustment
    LoopBack,          // 1.3.0: the loop-back search
    AnalogInfo,        // 1.3.1: an alignment channel's voltage by its analog input
    MotionParameters,  // 1.3.2: Axis3D moves with motion parameters
    PowerMeters,       // 1.3.3: PowerMeter, an alignment unit's own power-meter channels
    PowerMeterPause,   // 1.3.11: PowerMeter::PauseCommunication
};
// How many features there are: the size of Controller::features.
inline constexpr std::size_t kFeatureCount = 8;

// The lowest controller version with `feature`, e.g. "1.3.0".
ORVMOTION_API const char* VersionNeeded(Feature feature);

struct Controller {
    std::string versionText;                     // "" before the first connection
    Diagnostics::ControllerCounts reported;      // as Diagnostics::ControllerInfo
    Diagnostics::ControllerCounts bounds;        // the highest numbers the classes accept
    unsigned int profilePacketSize = 0;          // points per profile packet
    std::array<bool, kFeatureCount> features{};  // by Feature; all false before a connection

    // Whether the controller's version offers `feature`.
    bool Has(Feature feature) const { return features[static_cast<std::size_t>(feature)]; }
};

// The controller as the link knows it now. No traffic.
ORVMOTION_API Controller Current();

// What a constructor would answer now.
enum class Refusal {
    None,                // it would construct
    ArgumentOutOfRange,  // a number 0 or above its count
    InvalidArgument,     // two axes are the same
    InvalidOperation,    // no such unit, or every number of the class is taken
};

// The message the constructor would end the process with ("Exception : argument out of
// range"); "" for Refusal::None.
ORVMOTION_API const char* MessageOf(Refusal refusal);

// AxisComponents(axis).
ORVMOTION_API Refusal CheckAxis(unsigned long axis);
// Axis2D(mainAxis, subAxis), including the group count.
ORVMOTION_API Refusal CheckGroup(unsigned long mainAxis, unsigned long subAxis);
// Axis3D(xAxis, yAxis, zAxis), including the stage count.
ORVMOTION_API Refusal CheckStage(unsigned long xAxis, unsigned long yAxis, unsigned long zAxis);
// Alignment(unitNumber).
ORVMOTION_API Refusal CheckAlignmentUnit(unsigned long unitNumber);
// Alignment(): whether a unit is left for the next default construction.
ORVMOTION_API Refusal CheckNextAlignment();
// AngleAdjustment(unitNumber).
ORVMOTION_API Refusal CheckAngleAdjustmentUnit(unsigned long unitNumber);
// Profile(): whether the process may still construct one.
ORVMOTION_API Refusal CheckNextProfile();

}  // namespace Orvane::Motion::Capabilities
