#include "orvmotion/Profile.h"

#include <stdexcept>

#include "adjust/AxisChecks.h"
#include "adjust/ProfileCommand.h"
#include "adjust/ProfileParameterBlock.h"
#include "adjust/ProfileParameterStore.h"
#include "common/ConstructionCount.h"
#include "common/Refusals.h"
#include "link/AdsConnection.h"
#include "orvmotion/Capabilities.h"

namespace Orvane::Motion {
namespace {

AdsConnection& Link() {
    return AdsConnection::GetInstance();
}

// Objects constructed in this process.
ConstructionCount& Constructed() {
    static ConstructionCount constructed;
    return constructed;
}

constexpr double kCommandValue = 0.0;

// The check comes last, so a block that breaks a rule has already been stored and sent when
// InvalidParameterError is returned. Start checks the stored block again and refuses it.
Profile::ErrorCode StoreSendAndCheck(unsigned int profileNumber,
                                     const ProfileParameterBlock& block) {
    AdsConnection& link = Link();
    StoreProfileParameter(block);
    SendProfileCommand(link, kProfileSet, static_cast<std::uint16_t>(profileNumber), kCommandValue,
                       block);
    return CheckProfileBlock(block, link.GetUnitCounts());
}

}  // namespace

Profile::Profile() : profileNumber_(0) {
    try {
        if (Capabilities::CheckNextProfile() != Capabilities::Refusal::None) {
            throw std::runtime_error("Exception : invalid operation");
        }
        const auto number = Constructed().Take(Link().GetUnitCounts().profileCount);
        if (!number) throw std::runtime_error("Exception : invalid operation");
        profileNumber_ = *number;
    } catch (const std::exception& refusal) {
        EndProcessWithMessage(refusal.what());
    }
}

Capabilities::Refusal Capabilities::CheckNextProfile() {
    return Constructed().Taken() >= Link().GetUnitCounts().profileCount ? Refusal::InvalidOperation
                                                                        : Refusal::None;
}

// Takes over the other object's number without drawing a new one from the count, so both then
// address the same profile.
Profile& Profile::operator=(const Profile& other) {
    profileNumber_ = other.profileNumber_;
    return *this;
}

Profile& Profile::operator=(Profile&& other) {
    profileNumber_ = other.profileNumber_;
    return *this;
}

Profile::ErrorCode Profile::SetProfile(ProfileParameter parameter) {
    return StoreSendAndCheck(profileNumber_, MakeProfileBlock(parameter));
}

Profile::ErrorCode Profile::SetProfile(ProfileParameter parameter, RotationCenter rotationCenter) {
    ProfileParameterBlock block = MakeProfileBlock(parameter);
    // Has to happen before the block is stored and sent, as both use this local block.
    ApplyRotationCenter(block, rotationCenter);
    return StoreSendAndCheck(profileNumber_, block);
}

Profile::ErrorCode Profile::Start() {
    AdsConnection& link = Link();
    // One copy serves the checks and the command, so a SetProfile on another thread cannot change
    // the block between them.
    const ProfileParameterBlock block = GetProfileParameter();
    // Refusals are tried in a fixed order: parameters, then axes, then a scan already running.
    // Nothing is sent when one applies.
    if (CheckProfileBlock(block, link.GetUnitCounts()) != NoError) return InvalidParameterError;
    if (CheckProfileStartAxes(link, block) != NoError) return AxisError;
    if (link.GetProfileStatus(profileNumber_) == Scanning) return BusyError;
    SendProfileCommand(link, kProfileStart, static_cast<std::uint16_t>(profileNumber_),
                       kCommandValue, block);
    return NoError;
}

Profile::ErrorCode Profile::Stop() {
    AdsConnection& link = Link();
    const ProfileParameterBlock block = GetProfileParameter();
    // The result is only reported; the stop command goes out even when an axis fails the check.
    const ErrorCode result = CheckProfileStopAxes(link, block);
    SendProfileCommand(link, kProfileStop, static_cast<std::uint16_t>(profileNumber_),
                       kCommandValue, block);
    return result;
}

Profile::Status Profile::GetProfileStatus() {
    return static_cast<Status>(Link().GetProfileStatus(profileNumber_));
}

unsigned long Profile::GetProfilePacketSumIndex() {
    return Link().GetProfilePacketSumIndex(profileNumber_);
}

Profile::ProfileData Profile::RequestProfileData(unsigned long packetIndex) {
    // The controller numbers packets from 1; packet 0 has nothing to read.
    if (packetIndex == 0) return ProfileData{};
    return Link().RequestProfileData(profileNumber_, packetIndex);
}

// The unnamed flag has no effect; this overload forwards to the one above.
Profile::ProfileData Profile::RequestProfileData(unsigned long packetIndex, bool) {
    return RequestProfileData(packetIndex);
}

}  // namespace Orvane::Motion
