/*
 * Copies and clears the process-wide counters, one atomic at a time and without a lock.
 */
#include "ads/TransportStats.h"

namespace Orvane::Motion::Ads {

TransportStats& TransportStats::Instance() {
    static TransportStats* instance = new TransportStats;  // outlives every static caller
    return *instance;
}

TransportCounts TransportStats::Get() const {
    // Filled by position, so the order here must match the fields of TransportCounts.
    return {unexpectedFrames.load(), mismatchedAnswers.load(), malformedAnswers.load(),
            brokenStreams.load(),    timeouts.load(),          connectsMade.load(),
            connectsFailed.load()};
}

void TransportStats::Reset() {
    // An event counted while this runs may survive the reset or be lost, depending on its
    // counter's turn.
    unexpectedFrames = 0;
    mismatchedAnswers = 0;
    malformedAnswers = 0;
    brokenStreams = 0;
    timeouts = 0;
    connectsMade = 0;
    connectsFailed = 0;
}

}  // namespace Orvane::Motion::Ads
