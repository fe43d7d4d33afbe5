#pragma once

// The native ADS transport behind the five calls: checks a request's port and address,
// finds the one connection for the target's endpoint (making a new one when there is none
// or the last one broke) and runs the request on it. Process-wide, never destroyed, so that
// the link may still call it during static destruction; thread-safe.
//
// A thread remembers the connection of its last target Net ID: while the configuration's
// generation is unchanged and the connection unbroken, a request neither resolves the route
// nor takes the transport's mutex.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "ads/AdsApi.h"
#include "ads/AmsConnection.h"
#include "ads/AmsFrame.h"
#include "ads/TransportConfig.h"

namespace Orvane::Motion::Ads {

// The largest data a request may carry or ask for, so that no frame exceeds kMaxFrameSize.
constexpr std::size_t kMaxReadLength = kMaxFrameSize - kFrameHeaderSize - 8;
constexpr std::size_t kMaxWriteLength = kMaxFrameSize - kFrameHeaderSize - kMaxRequestFieldsSize;

class AdsTransport {
  public:
    static AdsTransport& Instance();

    // kAdsErrClientNoAmsAddr for a null address, kAdsErrPortNotOpen for a port that is not
    // open, else 0.
    static long CheckTarget(long port, const AmsAddr* address);

    // Fills in target and source of `request` and runs it. Returns the ADS result or the
    // transport's failure code; sends one request frame (after connecting if needed).
    long Execute(long port, const AmsAddr& address, AdsRequest& request);

    // As Execute, on `connection` (which must serve the address's endpoint): for exchanges
    // that belong to one connection, as a notification's add and delete do.
    long ExecuteOn(AmsConnection& connection, long port, const AmsAddr& address,
                   AdsRequest& request);
    // The connection requests to `netId` go through now (a new one when the last broke),
    // kept alive for the caller. Connects nothing.
    std::shared_ptr<AmsConnection> CurrentConnection(const NetId& netId);

    // Ends at once every request of `port` still waiting for its answer or its write turn,
    // with kAdsErrPortNotOpen: the port has been closed under it. Called once the port table
    // has closed the port, so that a request of it not yet under way fails unsent.
    void AbandonPort(long port);

  private:
    struct Prepared {
        std::chrono::steady_clock::time_point now;
        std::chrono::steady_clock::time_point deadline;
        std::chrono::milliseconds connectTimeout;
        bool expired = false;
    };
    static Prepared Prepare(long port, const AmsAddr& address, AdsRequest& request);

    // The calling thread's remembered connection: only this thread replaces it, so it lives
    // at least until the thread's next request (no reference count taken per request).
    AmsConnection& ConnectionFor(const NetId& netId);
    AmsConnection& ReplaceBroken(const NetId& netId);

    std::mutex mutex_;
    std::map<Endpoint, std::shared_ptr<AmsConnection>> connections_;
};

}  // namespace Orvane::Motion::Ads
