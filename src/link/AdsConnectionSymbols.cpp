#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "ads/ExchangeDeadline.h"
#include "link/AdsConnection.h"
#include "link/AdsException.h"
#include "link/SettlePause.h"
#include "link/SymbolHandle.h"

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
        ReadLocked(NameWithNul(symbol), value);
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
        WriteLocked(NameWithNul(symbol), {static_cast<const std::uint8_t*>(record), length});
    }
    SleepUntilPrecisely(std::chrono::steady_clock::now() + std::chrono::milliseconds(settleTime_));
}

std::size_t AdsConnection::ReadLocked(std::span<const char> name, std::span<std::uint8_t> value) {
    // The triple as a whole ends within one request timeout.
    const Orvane::Motion::Ads::ExchangeDeadline deadline;
    HandleBytes handleBytes{};
    long result = StoreResult(RequestHandle(port_, amsAddress_, name, handleBytes));
    if (result != 0) throw AdsException(kAdsErrorMessage, static_cast<std::int32_t>(result));

    unsigned long valueRead = 0;
    result = StoreResult(ReadByHandle(port_, amsAddress_, handleBytes, value, valueRead));
    if (result != 0) {
        // Release the handle all the same; the read's code is the one reported and kept.
        ReleaseHandle(port_, amsAddress_, handleBytes);
        throw AdsException(kAdsErrorMessage, static_cast<std::int32_t>(result));
    }

    result = StoreResult(ReleaseHandle(port_, amsAddress_, handleBytes));
    if (result != 0) throw AdsException(kAdsErrorMessage, static_cast<std::int32_t>(result));
    return valueRead < value.size() ? valueRead : value.size();
}

void AdsConnection::WriteLocked(std::span<const char> name, std::span<const std::uint8_t> value) {
    const Orvane::Motion::Ads::ExchangeDeadline deadline;
    HandleBytes handleBytes{};
    const long result = StoreResult(RequestHandle(port_, amsAddress_, name, handleBytes));
    // After a failed request the write and the release go to handle 0 and fail too;
    // nothing is reported.
    if (result != 0) handleBytes.fill(0);

    StoreResult(WriteByHandle(port_, amsAddress_, handleBytes, value));
    StoreResult(ReleaseHandle(port_, amsAddress_, handleBytes));
}
