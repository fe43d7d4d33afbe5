#include "link/LinkExchange.h"

#include "ads/SymbolAccess.h"
#include "link/AdsException.h"

std::size_t LinkExchange::ReadLocked(std::span<const char> name, std::span<std::uint8_t> value) {
    const auto result = Orvane::Motion::Ads::ReadSymbol(port_, address_, name, value);
    // A failed read keeps its own code, not the release's that followed it.
    const long code = StoreResult(result.First());
    if (code != 0) throw AdsException(kAdsErrorMessage, static_cast<std::int32_t>(code));
    return result.delivered;
}

void LinkExchange::ReadWholeLocked(std::span<const char> name, std::span<std::uint8_t> value) {
    if (ReadLocked(name, value) != value.size()) {
        throw AdsException(kAdsErrorMessage,
                           static_cast<std::int32_t>(StoreResult(kAdsErrInvalidResponse)));
    }
}

void LinkExchange::WriteLocked(std::span<const char> name, std::span<const std::uint8_t> value) {
    StoreResult(Orvane::Motion::Ads::WriteSymbol(port_, address_, name, value).release);
}

long LinkExchange::ReadByNameLocked(std::span<const char> name, std::span<std::uint8_t> value,
                                    std::size_t& delivered) {
    return StoreResult(Orvane::Motion::Ads::ReadSymbolByName(
        port_, address_, Orvane::Motion::Ads::NameWithNul(name.data()), value, delivered));
}

void LinkExchange::MarkLostLocked() {
    errors_.Raise(1);
    connected_.store(false);
    ClosePortLocked();
}

void LinkExchange::OpenPortLocked() {
    ClosePortLocked();
    port_ = AdsPortOpenEx();
}

void LinkExchange::ClosePortLocked() {
    // Taken in one step: CloseAtOnce may take the port at any moment, and only one closes it.
    const long port = port_.exchange(0);
    if (port == 0) return;
    if (const long closed = AdsPortCloseEx(port); closed != 0) StoreResult(closed);
}

void LinkExchange::CloseAtOnce() {
    if (const long port = port_.exchange(0); port != 0) AdsPortCloseEx(port);
}
