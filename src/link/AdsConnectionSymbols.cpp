#include <algorithm>
#include <chrono>

#include "ads/SymbolAccess.h"
#include "link/AdsConnection.h"
#include "support/SettlePause.h"

void AdsConnection::CheckedRead(const char* symbol, void* buffer, std::uint32_t length) {
    const std::span<std::uint8_t> value{static_cast<std::uint8_t*>(buffer), length};
    LinkFrame::Read* const remembered = LinkFrame::RememberedRead(symbol, length);
    if (remembered != nullptr && remembered->done) {
        if (remembered->code != 0) throw AdsException(kAdsErrorMessage, remembered->code);
        std::copy(remembered->bytes.begin(), remembered->bytes.end(), value.begin());
        return;
    }
    try {
        std::lock_guard lock(linkMutex_);
        exchange_.ReadLocked(Orvane::Motion::Ads::NameWithNul(symbol), value);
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
        exchange_.WriteLocked(Orvane::Motion::Ads::NameWithNul(symbol),
                              {static_cast<const std::uint8_t*>(record), length});
    }
    SleepUntilPrecisely(std::chrono::steady_clock::now() + kCommandSettleTime);
}
