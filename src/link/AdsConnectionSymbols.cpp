#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "ads/ByteOrder.h"
#include "ads/ExchangeDeadline.h"
#include "link/AdsConnection.h"
#include "link/AdsException.h"
#include "link/SettlePause.h"

namespace {

using HandleBytes = std::array<std::uint8_t, 4>;

// The symbol name with its terminating NUL, as the handle request sends it.
std::span<const char> NameWithNul(const char* symbol) {
    return {symbol, std::strlen(symbol) + 1};
}

long RequestHandle(long port, AmsAddr& address, std::span<const char> name, HandleBytes& handle) {
    unsigned long bytesRead = 0;
    return AdsSyncReadWriteReqEx2(port, &address, ADSIGRP_SYM_HNDBYNAME, 0, handle.size(),
                                  handle.data(), name.size(), const_cast<char*>(name.data()),
                                  &bytesRead);
}

long ReleaseHandle(long port, AmsAddr& address, HandleBytes& handle) {
    return AdsSyncWriteReqEx(port, &address, ADSIGRP_SYM_RELEASEHND, 0, handle.size(),
                             handle.data());
}

}  // namespace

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
    std::lock_guard lock(linkMutex_);
    WriteLocked(NameWithNul(symbol), {static_cast<const std::uint8_t*>(record), length});
    // Inside the mutex, so that consecutive commands reach the controller settleTime apart.
    SleepUntilPrecisely(std::chrono::steady_clock::now() + std::chrono::milliseconds(settleTime_));
}

std::size_t AdsConnection::ReadLocked(std::span<const char> name, std::span<std::uint8_t> value) {
    // The triple as a whole ends within one request timeout.
    const Orvane::Motion::Ads::ExchangeDeadline deadline;
    HandleBytes handleBytes{};
    long result = StoreResult(RequestHandle(port_, amsAddress_, name, handleBytes));
    if (result != 0) throw AdsException(kAdsErrorMessage, static_cast<std::int32_t>(result));
    const auto handle = Orvane::Motion::Ads::ReadLittleEndian<std::uint32_t>(handleBytes, 0);

    unsigned long valueRead = 0;
    result = StoreResult(AdsSyncReadReqEx2(port_, &amsAddress_, ADSIGRP_SYM_VALBYHND, handle,
                                           value.size(), value.data(), &valueRead));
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
    const auto handle = Orvane::Motion::Ads::ReadLittleEndian<std::uint32_t>(handleBytes, 0);

    StoreResult(AdsSyncWriteReqEx(port_, &amsAddress_, ADSIGRP_SYM_VALBYHND, handle, value.size(),
                                  const_cast<std::uint8_t*>(value.data())));
    StoreResult(ReleaseHandle(port_, amsAddress_, handleBytes));
}
