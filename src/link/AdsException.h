#pragma once

// The link's exception for a failed ADS exchange. what() is always "AdsError : "; the ADS
// result code travels in the object.

#include <cstdint>
#include <exception>
#include <string>

class AdsException : public virtual std::exception {
  public:
    AdsException(std::string message, std::int32_t adsErrorCode)
        : adsErrorCode_(adsErrorCode), message_(std::move(message)) {}

    virtual std::int32_t GetAdsErrorCode() const noexcept { return adsErrorCode_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::int32_t adsErrorCode_;
    std::string message_;
};

inline constexpr const char* kAdsErrorMessage = "AdsError : ";
