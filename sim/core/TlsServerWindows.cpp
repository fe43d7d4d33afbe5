// The Windows build has no TLS library: the virtual controller cannot serve Secure ADS there.

#include <stdexcept>

#include "sim/core/TlsServer.h"

namespace Orvane::Sim {

struct TlsServer::Impl {};

TlsServer::TlsServer(const ControllerConfig&) {
    throw std::runtime_error("Secure ADS is not part of this build");
}

TlsServer::~TlsServer() = default;

std::unique_ptr<TlsStream> TlsServer::Accept(BlockingSocket&,
                                             std::chrono::steady_clock::time_point) const {
    return nullptr;
}

bool TlsServer::SharedCa() const {
    return false;
}

}  // namespace Orvane::Sim
