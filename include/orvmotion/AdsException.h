#pragma once

// The exception of a failed controller read: target positions, I/O states, power-meter
// settings and recorded profiles raise it when an ADS exchange fails. what() reads
// "AdsError : "; the ADS result code travels in the object (Diagnostics::DescribeAdsError
// names it). std::exception is a virtual base, so catching std::exception catches it too.
// Commands and state queries never raise it.

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "orvmotion/Export.h"

namespace Orvane::Motion {

class ORVMOTION_API AdsException : public virtual std::exception {
  public:
    // An exception carrying `message` as what() and the exchange's ADS result code.
    AdsException(std::string message, std::int32_t adsErrorCode)
        : adsErrorCode_(adsErrorCode), message_(std::move(message)) {}

    // The ADS result code of the exchange that failed (for instance 0x710, symbol not found).
    virtual std::int32_t GetAdsErrorCode() const noexcept { return adsErrorCode_; }
    // The message given at construction.
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::int32_t adsErrorCode_;
    std::string message_;
};

}  // namespace Orvane::Motion
