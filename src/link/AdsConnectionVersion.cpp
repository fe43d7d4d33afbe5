#include <array>

#include "link/AdsConnection.h"
#include "link/AdsException.h"
#include "link/ControllerFeatures.h"
#include "orvmotion/Diagnostics.h"
#include "wire/ControllerVersion.h"
#include "wire/SystemInfoRecord.h"
#include "wire/UnitCountBound.h"

bool AdsConnection::Connect() {
    std::lock_guard lock(linkMutex_);
    ClosePortLocked();
    port_ = AdsPortOpenEx();
    // Shutdown began before the port was open: it could not close this one.
    if (!running_.load()) {
        ClosePortLocked();
        return false;
    }

    std::array<std::uint8_t, SystemInfo::kWireSize> bytes{};
    if (ReadLocked({SystemInfo::kSymbol, sizeof SystemInfo::kSymbol}, bytes) < bytes.size()) {
        // Counts and version would be read from zeros the controller never sent.
        throw AdsException(kAdsErrorMessage,
                           static_cast<std::int32_t>(StoreResult(kAdsErrInvalidSize)));
    }
    SystemInfo info = DecodeSystemInfo(bytes);

    std::string text = VersionTextOf(info);
    std::vector<std::uint16_t> version = ParseControllerVersion(text);

    // Older controllers have none of these units as far as the library is concerned.
    if (!VersionHas(version, ControllerFeature::IoAndAdjustment)) {
        info.angleAdjustmentCount = 0;
        info.digitalInputCount = 0;
        info.digitalOutputCount = 0;
        info.analogInputCount = 0;
        info.analogOutputCount = 0;
    }
    // Counts size the status read and every list: absurd ones fail the attempt before
    // anything is sized by them.
    const std::string refusal = CountAboveBound(info);
    NoteRefusal(refusal);
    if (!refusal.empty()) {
        throw AdsException(kAdsErrorMessage,
                           static_cast<std::int32_t>(StoreResult(kAdsErrInvalidResponse)));
    }
    {
        std::lock_guard infoLock(infoMutex_);
        systemInfo_ = info;
        versionText_ = std::move(text);
        packedVersion_.store(PackVersion(version.data(), version.size()));
        controllerVersion_ = std::move(version);
    }
    using Orvane::Motion::Diagnostics::kMinimumVersion;
    if (!IsVersionAtLeast({kMinimumVersion[0], kMinimumVersion[1], kMinimumVersion[2]})) {
        RaiseSystemError(2);
    }
    // The link counts as connected once TryConnect has the first snapshot.
    return true;
}

void AdsConnection::NoteRefusal(const std::string& reason) {
    std::lock_guard lock(systemErrorMutex_);
    if (reason == loggedRefusal_) return;
    loggedRefusal_ = reason;
    if (reason.empty()) return;
    errorLog_.Append("Controller information refused: " + reason + ".");
    errorLog_.Flush();
}

bool AdsConnection::VersionAtLeast(const std::uint16_t* begin, const std::uint16_t* end) const {
    // Asked on every state query: the first four components compare as one number, without
    // a lock. Missing components count as 0 on both sides.
    if (static_cast<std::size_t>(end - begin) <= kPackedComponents) {
        return packedVersion_.load(std::memory_order_acquire) >=
               PackVersion(begin, static_cast<std::size_t>(end - begin));
    }
    std::lock_guard lock(infoMutex_);
    return ::IsVersionAtLeast(controllerVersion_, std::vector<std::uint16_t>(begin, end));
}
