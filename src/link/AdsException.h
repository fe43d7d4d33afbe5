#pragma once

// The link raises the public AdsException; its what() is always kAdsErrorMessage.

#include "orvmotion/AdsException.h"

using Orvane::Motion::AdsException;

inline constexpr const char* kAdsErrorMessage = "AdsError : ";
