#pragma once

// The controller's side of the connect message that opens a Secure ADS connection: what it
// answers a client's message, as its router would (version, the client certificate's common
// name or fingerprint, the route user of an add-remote, a route for the client's Net ID).

#include <cstdint>

#include "ads/TlsConnectInfo.h"
#include "sim/ControllerConfig.h"
#include "sim/core/RouteTable.h"
#include "sim/core/TlsServer.h"

namespace Orvane::Sim {

using Motion::Ads::TlsConnectInfo;

// The answer to `request` from a client behind `peer`. An add-remote with the right user and
// password adds the client's route. AMS is allowed only with error 0 and, under strict
// routes, a route for the client's Net ID.
TlsConnectInfo AnswerGreeting(const TlsConnectInfo& request, const ControllerConfig& config,
                              TlsStream& peer, bool sharedCa, RouteTable& routes);

}  // namespace Orvane::Sim
