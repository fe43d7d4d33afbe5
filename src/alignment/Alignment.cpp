/*
 * Sets up, starts, stops and observes the alignment searches of one controller unit. The setters
 * turn typed parameters into a block, keep it in the process-wide AlignmentParameterStore and send
 * it; the starts fetch the block stored for their mode, check it again and send it with the start
 * command. Stop and SetMeasurementWaveLength work from the block set last. An object holds nothing
 * but its unit number, so objects with the same number share their parameters. Where power,
 * voltage and wavelength are read from depends on the controller's features.
 */
#include "orvmotion/Alignment.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "ads/ByteOrder.h"
#include "alignment/AlignmentCommandEncoder.h"
#include "alignment/AlignmentParameterStore.h"
#include "alignment/AlignmentRules.h"
#include "common/ConstructionCount.h"
#include "common/Refusals.h"
#include "io/PowerMeterCommands.h"
#include "link/AdsConnection.h"
#include "link/ControllerFeatures.h"
#include "orvmotion/Capabilities.h"

namespace Orvane::Motion {
namespace {

constexpr const char* kInvalidOperation = "Exception : invalid operation";
constexpr const char* kArgumentOutOfRange = "Exception : argument out of range";

// Units handed out by default construction.
ConstructionCount& DefaultConstructed() {
    static ConstructionCount count;
    return count;
}

// The power-meter information record of a unit from 1.3.3: four 32-bit entries used
// through their low 16 bits.
enum class InfoEntry : std::size_t {
    // The values are byte offsets into the record, 4 apart for the 32-bit entries. In
    // little-endian order the low 16 bits come first, so two bytes read at the offset are the
    // channel number.
    AnalogChannel1 = 0,
    AnalogChannel2 = 4,
    PowerMeterChannel1 = 8,
    PowerMeterChannel2 = 12,
};
// Below 1.3.3 the record holds two doubles instead.
constexpr std::size_t kInfoVoltageOffset = 0;
constexpr std::size_t kInfoPowerOffset = 8;

AdsConnection& TheLink() {
    return AdsConnection::GetInstance();
}

std::uint32_t AlignmentUnitCount() {
    return TheLink().GetUnitCounts().alignmentCount;
}

// The loop-back setters and the loop-back start call this before anything else, so that the stored
// block and the controller are untouched when the version is refused.
void RequireLoopBackVersion() {
    if (!Has(TheLink(), ControllerFeature::IoAndAdjustment)) RaiseUnsupportedVersion(TheLink());
}

std::uint16_t InfoChannel(const PowerMeterInfo& info, InfoEntry entry) {
    return Ads::ReadLittleEndian<std::uint16_t>(info.bytes, static_cast<std::size_t>(entry));
}

double InfoDouble(const PowerMeterInfo& info, std::size_t offset) {
    return Ads::ReadLittleEndian<double>(info.bytes, offset);
}

// Signal channel 1 or 2 to the entry of the unit's record; anything else is out of range.
InfoEntry SelectEntry(unsigned long selector, InfoEntry first, InfoEntry second) {
    if (selector == 1) return first;
    if (selector == 2) return second;
    throw std::runtime_error(kArgumentOutOfRange);
}

// A selector used directly as a 16-bit channel number must fit whole.
std::uint16_t AsChannel(unsigned long selector) {
    // 65535 still passes; 65536 would become channel 0 in the cast and is refused instead.
    if (selector > std::numeric_limits<std::uint16_t>::max()) {
        throw std::runtime_error(kArgumentOutOfRange);
    }
    return static_cast<std::uint16_t>(selector);
}

// The mode written here later picks the rules in StoreSendAndCheck and the axes in StopAxes. The
// rotation centre is off unless the overload below applies one.
AlignmentParameterBlock BuildBlock(AlignmentParameterBlock block, AlignmentMode mode) {
    block.mode = static_cast<std::int32_t>(mode);
    block.rotationCenterEnabled = false;
    return block;
}

AlignmentParameterBlock BuildBlock(AlignmentParameterBlock block, AlignmentMode mode,
                                   const Alignment::RotationCenter& center) {
    // The plain overload runs first: it clears the rotation flag, which would undo a centre
    // applied before it.
    block = BuildBlock(block, mode);
    ApplyRotationCenter(block, center);
    return block;
}

// Stores and sends the block before checking it, so parameters that break a rule still replace the
// earlier ones and reach the controller. The returned code tells the caller, and CheckAndStart
// checks the stored block again.
Alignment::ErrorCode StoreSendAndCheck(unsigned long unit, AlignmentCommand command,
                                       const AlignmentParameterBlock& block) {
    AlignmentParameterStore::Instance().Store(unit, block);
    SendAlignmentCommand(TheLink(), static_cast<std::uint32_t>(command),
                         static_cast<std::uint32_t>(unit), block);
    return static_cast<Alignment::ErrorCode>(CheckParameterBlock(block.mode, block));
}

// Broken parameters are reported before the link is asked for the unit's state, and neither
// refusal sends anything. NoError means that the start was sent, not that the search has finished.
Alignment::ErrorCode CheckAndStart(unsigned long unit, AlignmentMode mode,
                                   AlignmentCommand command) {
    const AlignmentParameterBlock block =
        AlignmentParameterStore::Instance().Get(unit, static_cast<std::uint64_t>(mode));
    if (CheckParameterBlock(static_cast<std::int32_t>(mode), block) != kRulesHold) {
        return Alignment::InvalidParameterError;
    }
    if (static_cast<std::uint32_t>(TheLink().GetAlignmentStatus(unit)) == Alignment::Aligning) {
        return Alignment::BusyError;
    }
    SendAlignmentCommand(TheLink(), static_cast<std::uint32_t>(command),
                         static_cast<std::uint32_t>(unit), block);
    return Alignment::NoError;
}

// The search axes a stop looks at: single checks its axis three times, the planar modes
// X, Y, X, focus and loop-back X, Y, Z.
bool StopAxes(const AlignmentParameterBlock& block, std::array<std::uint32_t, 3>& axes) {
    // Fills all three places in each case, so that CheckStopAxes can go through them without
    // knowing the mode: a planar search on axes 3 and 4 gives 3, 4, 3.
    switch (static_cast<AlignmentMode>(block.mode)) {
        case AlignmentMode::Single:
            axes = {block.axisID[0], block.axisID[0], block.axisID[0]};
            return true;
        case AlignmentMode::Flat:
        case AlignmentMode::TwoChRotation:
        case AlignmentMode::MMFRotation:
            axes = {block.axisID[0], block.axisID[1], block.axisID[0]};
            return true;
        case AlignmentMode::Focus:
        case AlignmentMode::LoopBack:
            axes = block.axisID;
            return true;
    }
    return false;
}

Alignment::ErrorCode CheckStopAxes(const AlignmentParameterBlock& block) {
    std::array<std::uint32_t, 3> axes{};
    if (!StopAxes(block, axes)) return Alignment::InvalidParameterError;
    const std::uint32_t axisCount = TheLink().GetUnitCounts().axisCount;
    // All numbers are checked before any state is looked at, so a bad number outranks an axis
    // fault: with 6 axes, a planar search on 3 and 9 gives InvalidParameterError even if axis 3
    // has an alarm.
    for (std::uint32_t axis : axes) {
        if (axis == 0 || axis > axisCount) return Alignment::InvalidParameterError;
    }
    for (std::uint32_t axis : axes) {
        const std::optional<AxisState> state = TheLink().FindAxisState(axis);
        // An axis the snapshot has no state for cannot be vouched for.
        if (!state) return Alignment::InvalidParameterError;
        if (state->servoAlarm != 0 || state->servoOn == 0) return Alignment::AxisError;
    }
    return Alignment::NoError;
}

}  // namespace

// A number out of range does not reach the caller as an exception: it is caught here, as is a
// std::exception from reading the unit count, and its text goes to EndProcessWithMessage.
Alignment::Alignment(unsigned long unitNumber) {
    try {
        if (Capabilities::CheckAlignmentUnit(unitNumber) != Capabilities::Refusal::None) {
            throw std::runtime_error(kInvalidOperation);
        }
        unitNumber_ = static_cast<unsigned int>(unitNumber);  // 1 or 2 by now
    } catch (const std::exception& error) {
        EndProcessWithMessage(error.what());
    }
}

Alignment::Alignment() {
    try {
        // Checked first, as a front end would; Take stays the one that counts.
        if (Capabilities::CheckNextAlignment() != Capabilities::Refusal::None) {
            throw std::runtime_error(kInvalidOperation);
        }
        const auto unit = DefaultConstructed().Take(AlignmentUnitCount());
        if (!unit) throw std::runtime_error(kInvalidOperation);
        unitNumber_ = *unit;
    } catch (const std::exception& error) {
        EndProcessWithMessage(error.what());
    }
}

// Units count from 1: with two of them, 1 and 2 pass, 0 and 3 are refused.
Capabilities::Refusal Capabilities::CheckAlignmentUnit(unsigned long unitNumber) {
    return unitNumber == 0 || unitNumber > AlignmentUnitCount() ? Refusal::InvalidOperation
                                                                : Refusal::None;
}

// Compares without taking a unit. Objects made by number are not in this count, so a
// default-constructed one can get a unit that such an object already drives.
Capabilities::Refusal Capabilities::CheckNextAlignment() {
    return DefaultConstructed().Taken() >= AlignmentUnitCount() ? Refusal::InvalidOperation
                                                                : Refusal::None;
}

// Only the number changes hands: this object drives the other's unit from now on, and the
// parameters set for either unit stay in the store.
Alignment& Alignment::operator=(const Alignment& other) {
    unitNumber_ = other.unitNumber_;
    return *this;
}

Alignment& Alignment::operator=(Alignment&& other) {
    unitNumber_ = other.unitNumber_;
    return *this;
}

// The command tells the controller which search is meant, while the block's mode picks the rules
// it is checked against, so both have to name the same one. This holds for the other setters too.
Alignment::ErrorCode Alignment::SetSingle(SingleParameter parameter) {
    return StoreSendAndCheck(unitNumber_, AlignmentCommand::SetSingle,
                             BuildBlock(MakeParameterBlock(parameter), AlignmentMode::Single));
}

Alignment::ErrorCode Alignment::SetSingle(SingleParameter parameter, RotationCenter center) {
    return StoreSendAndCheck(
        unitNumber_, AlignmentCommand::SetSingle,
        BuildBlock(MakeParameterBlock(parameter), AlignmentMode::Single, center));
}

Alignment::ErrorCode Alignment::SetFlat(FlatParameter parameter) {
    return StoreSendAndCheck(unitNumber_, AlignmentCommand::SetFlat,
                             BuildBlock(MakeParameterBlock(parameter), AlignmentMode::Flat));
}

Alignment::ErrorCode Alignment::SetFlat(FlatParameter parameter, RotationCenter center) {
    return StoreSendAndCheck(
        unitNumber_, AlignmentCommand::SetFlat,
        BuildBlock(MakeParameterBlock(parameter), AlignmentMode::Flat, center));
}

Alignment::ErrorCode Alignment::SetFocus(FocusParameter parameter) {
    return StoreSendAndCheck(unitNumber_, AlignmentCommand::SetFocus,
                             BuildBlock(MakeParameterBlock(parameter), AlignmentMode::Focus));
}

Alignment::ErrorCode Alignment::SetFocus(FocusParameter parameter, RotationCenter center) {
    return StoreSendAndCheck(
        unitNumber_, AlignmentCommand::SetFocus,
        BuildBlock(MakeParameterBlock(parameter), AlignmentMode::Focus, center));
}

Alignment::ErrorCode Alignment::SetTwoChRotation(TwoChRotationParameter parameter) {
    return StoreSendAndCheck(
        unitNumber_, AlignmentCommand::SetTwoChRotation,
        BuildBlock(MakeParameterBlock(parameter), AlignmentMode::TwoChRotation));
}

Alignment::ErrorCode Alignment::SetTwoChRotation(TwoChRotationParameter parameter,
                                                 RotationCenter center) {
    return StoreSendAndCheck(
        unitNumber_, AlignmentCommand::SetTwoChRotation,
        BuildBlock(MakeParameterBlock(parameter), AlignmentMode::TwoChRotation, center));
}

Alignment::ErrorCode Alignment::SetMMFRotation(MMFRotationParameter parameter) {
    return StoreSendAndCheck(unitNumber_, AlignmentCommand::SetMMFRotation,
                             BuildBlock(MakeParameterBlock(parameter), AlignmentMode::MMFRotation));
}

Alignment::ErrorCode Alignment::SetMMFRotation(MMFRotationParameter parameter,
                                               RotationCenter center) {
    return StoreSendAndCheck(
        unitNumber_, AlignmentCommand::SetMMFRotation,
        BuildBlock(MakeParameterBlock(parameter), AlignmentMode::MMFRotation, center));
}

Alignment::ErrorCode Alignment::SetLoopBack(LoopBackParameter parameter) {
    RequireLoopBackVersion();
    return StoreSendAndCheck(unitNumber_, AlignmentCommand::SetLoopBack,
                             BuildBlock(MakeParameterBlock(parameter), AlignmentMode::LoopBack));
}

Alignment::ErrorCode Alignment::SetLoopBack(LoopBackParameter parameter, RotationCenter center) {
    RequireLoopBackVersion();
    return StoreSendAndCheck(
        unitNumber_, AlignmentCommand::SetLoopBack,
        BuildBlock(MakeParameterBlock(parameter), AlignmentMode::LoopBack, center));
}

// Uses the block stored for the single mode, whichever mode was set last; the other starts
// likewise keep to their own mode.
Alignment::ErrorCode Alignment::StartSingle() {
    return CheckAndStart(unitNumber_, AlignmentMode::Single, AlignmentCommand::StartSingle);
}

Alignment::ErrorCode Alignment::StartFlat() {
    return CheckAndStart(unitNumber_, AlignmentMode::Flat, AlignmentCommand::StartFlat);
}

Alignment::ErrorCode Alignment::StartFocus() {
    return CheckAndStart(unitNumber_, AlignmentMode::Focus, AlignmentCommand::StartFocus);
}

Alignment::ErrorCode Alignment::StartTwoChRotation() {
    return CheckAndStart(unitNumber_, AlignmentMode::TwoChRotation,
                         AlignmentCommand::StartTwoChRotation);
}

Alignment::ErrorCode Alignment::StartMMFRotation() {
    return CheckAndStart(unitNumber_, AlignmentMode::MMFRotation,
                         AlignmentCommand::StartMMFRotation);
}

Alignment::ErrorCode Alignment::StartLoopBack() {
    RequireLoopBackVersion();
    return CheckAndStart(unitNumber_, AlignmentMode::LoopBack, AlignmentCommand::StartLoopBack);
}

// The stop is sent whatever the axis check says, so an axis fault does not hold it back; the
// returned code tells only of that check. The axes looked at are those of the block set last.
Alignment::ErrorCode Alignment::Stop() {
    const AlignmentParameterBlock block =
        AlignmentParameterStore::Instance().Get(unitNumber_, AlignmentParameterStore::kLastSetSlot);
    const ErrorCode result = CheckStopAxes(block);
    SendAlignmentCommand(TheLink(), static_cast<std::uint32_t>(AlignmentCommand::Stop),
                         static_cast<std::uint32_t>(unitNumber_), block);
    return result;
}

Alignment::Status Alignment::GetStatus() {
    return static_cast<Status>(TheLink().GetAlignmentStatus(unitNumber_));
}

Alignment::ErrorCode Alignment::GetErrorCode() {
    // Several states share one code: 4 and 11 both give InvalidParameterError, 10 gives AxisError.
    // A state without a case of its own, such as 0 or 1, counts as NoError.
    switch (static_cast<std::uint32_t>(TheLink().GetAlignmentStatus(unitNumber_))) {
        case 2:
            return BusyError;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 11:
        case 12:
            return InvalidParameterError;
        case 9:
        case 10:
            return AxisError;
        default:
            return NoError;
    }
}

Alignment::AligningStatusCode Alignment::GetAligningStatus() {
    return static_cast<AligningStatusCode>(TheLink().GetAlignmentAligningStatus(unitNumber_));
}

unsigned long Alignment::GetErrorAxisID() {
    return TheLink().GetAlignmentErrorAxis(unitNumber_);
}

// With the power-meter feature, `channel` picks an entry of this unit's record, and the entry
// names the meter channel: for 2 the number at offset 12 is read, and if that is 5, the power of
// channel 5 is returned.
double Alignment::GetPower(unsigned long channel) {
    if (Has(TheLink(), ControllerFeature::PowerMeters)) {
        const InfoEntry entry =
            SelectEntry(channel, InfoEntry::PowerMeterChannel1, InfoEntry::PowerMeterChannel2);
        return TheLink().GetOpticalPower(
            InfoChannel(TheLink().GetPowerMeterInfo(unitNumber_), entry));
    }
    // Without that feature `channel` itself selects the record, and the unit number of this object
    // plays no part.
    return InfoDouble(TheLink().GetPowerMeterInfo(channel), kInfoPowerOffset);
}

// Three sources, tried in this order: the analog channel named in the unit's record, the analog
// channel given by `channel` itself, and the voltage double of the record that `channel` selects.
double Alignment::GetVoltage(unsigned long channel) {
    if (Has(TheLink(), ControllerFeature::PowerMeters)) {
        const InfoEntry entry =
            SelectEntry(channel, InfoEntry::AnalogChannel1, InfoEntry::AnalogChannel2);
        return TheLink().GetAnalogInfo(
            InfoChannel(TheLink().GetPowerMeterInfo(unitNumber_), entry));
    }
    if (Has(TheLink(), ControllerFeature::AnalogInfo))
        return TheLink().GetAnalogInfo(AsChannel(channel));
    return InfoDouble(TheLink().GetPowerMeterInfo(channel), kInfoVoltageOffset);
}

double Alignment::GetMeasurementWaveLength(unsigned long channel) {
    if (Has(TheLink(), ControllerFeature::PowerMeters)) {
        const InfoEntry entry =
            SelectEntry(channel, InfoEntry::PowerMeterChannel1, InfoEntry::PowerMeterChannel2);
        return ReadPowerMeterWaveLength(
            TheLink(), InfoChannel(TheLink().GetPowerMeterInfo(unitNumber_), entry));
    }
    // Here `channel` is the meter channel itself and not limited to 1 and 2; it only has to fit 16
    // bits.
    return ReadPowerMeterWaveLength(TheLink(), AsChannel(channel));
}

Alignment::ErrorCode Alignment::SetMeasurementWaveLength(unsigned long channel, double waveLength) {
    // Refused by return code, where the getters above throw. The check also keeps the index
    // channel - 1 below at 0 or 1.
    if (channel != 1 && channel != 2) return InvalidParameterError;
    if (Has(TheLink(), ControllerFeature::PowerMeters)) {
        const AlignmentParameterBlock block = AlignmentParameterStore::Instance().Get(
            unitNumber_, AlignmentParameterStore::kLastSetSlot);
        // The meter comes from the parameters set last, not from the unit's record. If they name
        // meter 3 while the controller has 2, nothing is sent.
        const std::uint32_t meter = block.powerMeterChannel[channel - 1];
        if (meter == 0 || meter > TheLink().GetUnitCounts().powerMeterCount) {
            return InvalidParameterError;
        }
        SendPowerMeterCommand(TheLink(),
                              static_cast<std::uint32_t>(PowerMeterCommand::SetWaveLength),
                              static_cast<std::uint16_t>(meter), waveLength);
        return NoError;
    }
    constexpr std::uint32_t kSetMeasurementWaveLength = 1;
    SendDeviceControlCommand(TheLink(), kSetMeasurementWaveLength,
                             static_cast<std::uint32_t>(channel), waveLength);
    return NoError;
}

Alignment::ProfileData Alignment::RequestProfileData(ProfileDataType type,
                                                     unsigned long packetIndex) {
    return TheLink().RequestAlignmentProfileData(unitNumber_, static_cast<std::uint64_t>(type),
                                                 packetIndex);
}

// The flag has no name and no effect: both values give the result of the overload above.
Alignment::ProfileData Alignment::RequestProfileData(ProfileDataType type,
                                                     unsigned long packetIndex, bool) {
    return RequestProfileData(type, packetIndex);
}

unsigned long Alignment::GetProfilePacketSumIndex(ProfileDataType type) {
    return TheLink().GetAlignmentProfilePacketSumIndex(unitNumber_,
                                                       static_cast<std::uint64_t>(type));
}

}  // namespace Orvane::Motion
