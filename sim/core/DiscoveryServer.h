#pragma once

// The controller's UDP service (port 48899 on a real one): answers identify with the
// controller's Net ID, computer name, OS and TwinCAT version and fingerprint, and add-route
// with 0 when user and password match the configured ones (the Net ID then joins the route
// table) or 0x704 when they do not. Failures slow their sender down (RouteAttempts): an
// attempt that comes too soon waits for its turn, one per address, and any more meanwhile
// are dropped. One io thread of its own. Start and Stop are thread-safe; everything else
// runs on the io thread.

#include <array>
#include <asio.hpp>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sim/ControllerConfig.h"
#include "sim/core/DiscoveryDatagram.h"
#include "sim/core/RouteAttempts.h"
#include "sim/core/RouteTable.h"

namespace Orvane::Sim {

namespace DiscoveryResult {
inline constexpr std::uint32_t AccessDenied = 0x704;  // wrong user or password, empty ones too
inline constexpr std::uint32_t InvalidData = 0x706;   // a tag missing or of the wrong size
inline constexpr std::uint32_t NoMemory = 0x70A;      // the route table is full
}  // namespace DiscoveryResult

class DiscoveryServer {
  public:
    DiscoveryServer(const ControllerConfig& config, RouteTable& routes);
    ~DiscoveryServer();

    // Binds the configured UDP address and serves; throws std::runtime_error when it cannot.
    void Start();
    void Stop();
    std::uint16_t Port() const { return port_; }

  private:
    void Receive();
    // Answers now, or for an add-route from a sender that failed lately, once its wait ends.
    void Take(DiscoveryRequest request, const asio::ip::udp::endpoint& from);
    void Send(const DiscoveryRequest& request, const asio::ip::udp::endpoint& to);
    // The answer's tags; empty when the request gets no answer.
    std::vector<DiscoveryTagValue> Answer(const DiscoveryRequest& request,
                                          const std::string& sender);
    std::vector<DiscoveryTagValue> IdentifyTags() const;
    std::uint32_t AddRoute(const DiscoveryRequest& request);

    const ControllerConfig& config_;
    RouteTable& routes_;
    asio::io_context io_;
    asio::ip::udp::socket socket_;
    asio::ip::udp::endpoint sender_;
    std::array<std::uint8_t, 64 * 1024> buffer_{};
    RouteAttempts attempts_;
    // The add-route waiting for its turn, per sender address.
    std::map<std::string, std::unique_ptr<asio::steady_timer>> waiting_;
    std::thread thread_;
    std::atomic<std::uint16_t> port_{0};
    std::mutex lifecycle_;
    bool running_ = false;
};

}  // namespace Orvane::Sim
