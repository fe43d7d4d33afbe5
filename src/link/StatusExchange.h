#pragma once

// What the status service borrows from the link: the locked exchange its read goes through,
// and what a failed read does to the link.

#include <cstddef>
#include <cstdint>
#include <span>

#include "support/FairMutex.h"

class StatusExchange {
  public:
    // The exchange's lock, held over a status read and the loss it may find.
    virtual FairMutex& ExchangeMutex() = 0;
    // Exchange lock held: reads `name` (its NUL included) into `value`; raises AdsException
    // when the read fails or delivers less than the whole value.
    virtual void ReadWholeLocked(std::span<const char> name, std::span<std::uint8_t> value) = 0;
    // Exchange lock held: after a failed status read, the link is lost (error 1 raised
    // before it reads as disconnected, the port closed).
    virtual void MarkLostLocked() = 0;

  protected:
    ~StatusExchange() = default;
};
