#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "ads/SymbolAccess.h"
#include "link/AdsConnection.h"
#include "link/AdsException.h"
#include "support/SettlePause.h"

long AdsConnection::StoreResult(long result) {
    lastAdsError_.store(static_cast<std::int32_t>(result));
    return result;
}

void AdsConnection::CheckedRead(const char* symbol, void* buffer, std::uint32_t length) {
    const std::span<std::uint8_t> value{static_cast<std::uint8_t*>(buffer), length};
    FrameRead* const remembered = RememberedRead(symbol, length);
    if (remembered != nullptr && remembered->done) {
        if (remembered->code != 0) throw AdsException(kAdsErrorMessage, remembered->code);
        std::copy(remembered->bytes.begin(), remembered->bytes.end(), value.begin());
        return;
    }
    try {
        std::lock_guard lock(linkMutex_);
        ReadLocked(Orvane::Motion::Ads::NameWithNul(symbol), value);
    } catch (const AdsException& error) {
        if (remembered != nullptr) *remembered = {true, error.GetAdsErrorCode(), {}};
        throw;
    }
    if (remembered != nullptr) *remembered = {true, 0, {value.begin(), value.end()}};
}

void AdsConnection::WriteCommand(const char* symbol, const void* record, std::uint32_t length) {
    // The pause spaces commands, not exchanges: held under commandMutex_, so that
    // consecutive commands reach the controller settleTime apart, while a status read that
    // falls due meanwhile waits only for the write itself.
    std::lock_guard commands(commandMutex_);
    {
        std::lock_guard lock(linkMutex_);
        WriteLocked(Orvane::Motion::Ads::NameWithNul(symbol),
                    {static_cast<const std::uint8_t*>(record), length});
    }
    SleepUntilPrecisely(std::chrono::steady_clock::now() + std::chrono::milliseconds(settleTime_));
}

std::size_t AdsConnection::ReadLocked(std::span<const char> name, std::span<std::uint8_t> value) {
    const auto result = Orvane::Motion::Ads::ReadSymbol(port_, amsAddress_, name, value);
    // A failed read keeps its own code, not the release's that followed it.
    const long code = StoreResult(result.First());
    if (code != 0) throw AdsException(kAdsErrorMessage, static_cast<std::int32_t>(code));
    return result.delivered;
}

void AdsConnection::WriteLocked(std::span<const char> name, std::span<const std::uint8_t> value) {
    // Unchecked: what is kept is the release's result, the last request made.
    StoreResult(Orvane::Motion::Ads::WriteSymbol(port_, amsAddress_, name, value).release);
}
