#pragma once

// Configuration of the built-in ADS transport: where a controller's AMS Net ID is reached
// and which Net ID this process presents. Process-wide; every call is thread-safe and takes
// effect for the next connection the transport opens.

#include <chrono>
#include <string>

#include "orvmotion/Export.h"

namespace Orvane::Motion::Ads {

// Sends requests for the 6-byte `netId` to host:tcpPort. Replaces an earlier route for it.
// `host` may carry the port ("127.0.0.1:48898"), which then stands for a default `tcpPort`.
// A host in no form the transport can reach (empty, a port not 1 to 65535, a port that
// differs from a non-default `tcpPort`) makes every connection for `netId` fail with
// ClientInvalidParameter (0x741), visible in Diagnostics::GetLinkState().lastAdsError.
ORVMOTION_API void AddRoute(const unsigned char* netId, const std::string& host,
                            unsigned short tcpPort = 48898);

// Forgets the route for `netId`; the Net ID then goes to a.b.c.d:48898 again.
ORVMOTION_API void RemoveRoute(const unsigned char* netId);

// The source Net ID of this process. Default: the local IPv4 address of the connection
// followed by .1.1.
ORVMOTION_API void SetLocalNetId(const unsigned char* netId);

// Request timeout (default 5000 ms) and connect timeout (default 1000 ms).
// What a call of the library waits at worst, with request timeout T, settle time s (2 ms)
// and t other threads using the link: its exchanges with the controller (handle, value,
// release) go one at a time in the order they were asked for, and one ends within T (plus
// the connect timeout when it has to open a connection). A read, or a state query that has
// to refresh, returns within (t + 1) x T; a command, which also waits for the commands queued
// before it and their pauses, with other threads' exchanges in between, within
// (t + 1)^2 x (T + s). Defaults, three other threads: 20 s for a read, 80.03 s for a command.
ORVMOTION_API void SetTimeouts(std::chrono::milliseconds request,
                               std::chrono::milliseconds connect);

}  // namespace Orvane::Motion::Ads
