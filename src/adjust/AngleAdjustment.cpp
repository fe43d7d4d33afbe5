/*
 * Operates one angle adjustment unit over the shared ADS connection. SetParameter turns the
 * settings into a parameter block, stores it under the unit number and sends it; Start and Stop
 * fetch the stored block and send it again with their own command code. Status, error axis and
 * profile data are read through the link. An object holds just its unit number, so objects with
 * the same number work on the same block and unit.
 */
#include "orvmotion/AngleAdjustment.h"

#include <stdexcept>

#include "adjust/AngleAdjustmentCommand.h"
#include "adjust/AngleAdjustmentParameterBlock.h"
#include "adjust/AngleAdjustmentParameterStore.h"
#include "adjust/AxisChecks.h"
#include "common/Refusals.h"
#include "link/AdsConnection.h"
#include "link/ControllerFeatures.h"
#include "orvmotion/Capabilities.h"

namespace Orvane::Motion {
namespace {

AdsConnection& Link() {
    return AdsConnection::GetInstance();
}

// Every operation but construction and assignment needs 1.3.0; the message goes to
// standard output, as a line, before it is raised.
AdsConnection& LinkFromVersion130() {
    AdsConnection& link = Link();
    if (!Has(link, ControllerFeature::IoAndAdjustment)) RaiseUnsupportedVersion(link);
    return link;
}

// Needs 1.3.0 like every operation; stores the block, sends it and returns its check.
AngleAdjustment::ErrorCode StoreSendAndCheck(unsigned int unitNumber,
                                             const AngleAdjustmentParameterBlock& block) {
    AdsConnection& link = LinkFromVersion130();
    StoreAngleAdjustmentParameter(link, unitNumber, block);
    // Sent before it is checked: an error code does not mean that the block was held back. It
    // stays stored, and Start() checks it again before it sends anything.
    SendAngleAdjustmentCommand(link, kAngleAdjustmentSet, static_cast<std::uint16_t>(unitNumber),
                               block);
    return CheckAngleAdjustmentBlock(block, link.GetUnitCounts());
}

}  // namespace

AngleAdjustment::AngleAdjustment(unsigned long unitNumber) : unitNumber_(0) {
    try {
        // Thrown inside the try so that a refused unit and a failing link call end the same way,
        // in the handler below, and neither leaves the constructor as an exception.
        if (Capabilities::CheckAngleAdjustmentUnit(unitNumber) != Capabilities::Refusal::None) {
            throw std::runtime_error("Exception : invalid operation");
        }
        unitNumber_ = static_cast<unsigned int>(unitNumber);
    } catch (const std::exception& refusal) {
        EndProcessWithMessage(refusal.what());
    }
}

Capabilities::Refusal Capabilities::CheckAngleAdjustmentUnit(unsigned long unitNumber) {
    // Unit numbers are 1-based: with two units, 1 and 2 pass while 0 and 3 are refused. Without
    // digital outputs every number is refused. The version is not checked here.
    const UnitCounts counts = Link().GetUnitCounts();
    return unitNumber == 0 || unitNumber > counts.angleAdjustmentCount ||
                   counts.digitalOutputCount == 0
               ? Refusal::InvalidOperation
               : Refusal::None;
}

AngleAdjustment& AngleAdjustment::operator=(const AngleAdjustment& other) {
    unitNumber_ = other.unitNumber_;
    return *this;
}

// The source keeps its number and stays usable, so a move does the same as a copy.
AngleAdjustment& AngleAdjustment::operator=(AngleAdjustment&& other) {
    unitNumber_ = other.unitNumber_;
    return *this;
}

AngleAdjustment::ErrorCode AngleAdjustment::SetParameter(AngleAdjustParameter parameter) {
    return StoreSendAndCheck(unitNumber_, MakeAngleAdjustmentBlock(parameter));
}

AngleAdjustment::ErrorCode AngleAdjustment::SetParameter(AngleAdjustParameter parameter,
                                                         RotationCenter rotationCenter) {
    AngleAdjustmentParameterBlock block = MakeAngleAdjustmentBlock(parameter);
    // Has to come before the block is stored, as Start() and Stop() send what the store holds.
    ApplyRotationCenter(block, rotationCenter);
    return StoreSendAndCheck(unitNumber_, block);
}

// Checks the block before the status, so a bad block gives InvalidParameterError even while the
// unit is adjusting. Neither refusal sends anything. NoError means that the command went out, not
// that the adjustment is done; GetStatus() tells how it goes.
AngleAdjustment::ErrorCode AngleAdjustment::Start() {
    AdsConnection& link = LinkFromVersion130();
    const AngleAdjustmentParameterBlock block = GetAngleAdjustmentParameter(link, unitNumber_);
    if (CheckAngleAdjustmentBlock(block, link.GetUnitCounts()) != NoError) {
        return InvalidParameterError;
    }
    if (link.GetAngleAdjustmentStatus(unitNumber_) == Adjusting) return BusyError;
    SendAngleAdjustmentCommand(link, kAngleAdjustmentStart, static_cast<std::uint16_t>(unitNumber_),
                               block);
    return NoError;
}

AngleAdjustment::ErrorCode AngleAdjustment::Stop() {
    AdsConnection& link = LinkFromVersion130();
    const AngleAdjustmentParameterBlock block = GetAngleAdjustmentParameter(link, unitNumber_);
    // The result is only reported: the stop command goes out even when the axis check fails, and
    // whether or not the unit is adjusting.
    const ErrorCode result = CheckAngleAdjustmentAxes(link, block);
    SendAngleAdjustmentCommand(link, kAngleAdjustmentStop, static_cast<std::uint16_t>(unitNumber_),
                               block);
    return result;
}

AngleAdjustment::Status AngleAdjustment::GetStatus() {
    // The number is cast without a mapping, so the values of Status must equal those the link
    // delivers.
    return static_cast<Status>(LinkFromVersion130().GetAngleAdjustmentStatus(unitNumber_));
}

AngleAdjustment::AdjustingStatusCode AngleAdjustment::GetAdjustingStatus() {
    return static_cast<AdjustingStatusCode>(
        LinkFromVersion130().GetAngleAdjustmentAdjustingStatus(unitNumber_));
}

unsigned long AngleAdjustment::GetErrorAxisID() {
    return LinkFromVersion130().GetAngleAdjustmentErrorAxis(unitNumber_);
}

AngleAdjustment::ProfileData AngleAdjustment::RequestProfileData(ProfileDataType type,
                                                                 unsigned long packetIndex) {
    AdsConnection& link = LinkFromVersion130();
    // The kind travels as its whole value: the link refuses kinds it has no variables for.
    return link.RequestAngleAdjustmentProfileData(
        unitNumber_, static_cast<std::uint32_t>(static_cast<int>(type)), packetIndex);
}

unsigned long AngleAdjustment::GetProfilePacketSumIndex(ProfileDataType type) {
    AdsConnection& link = LinkFromVersion130();
    // Widened without a range check, as in RequestProfileData: a kind of -1 would reach the link
    // as 4294967295 and not be cut down to a valid one.
    return link.GetAngleAdjustmentProfilePacketSumIndex(
        unitNumber_, static_cast<std::uint32_t>(static_cast<int>(type)));
}

}  // namespace Orvane::Motion
