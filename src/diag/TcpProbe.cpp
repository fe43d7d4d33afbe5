/*
 * Tests whether a TCP connection to a host and port can be made within a time limit, and says why
 * when it cannot.
 */
#include <asio.hpp>

#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

TcpProbe ProbeTcp(const std::string& host, unsigned short port, std::chrono::milliseconds timeout) {
    TcpProbe probe;
    asio::io_context io;
    asio::error_code error;
    asio::ip::tcp::resolver resolver(io);
    // Resolving the name blocks and is not covered by `timeout`, which bounds only the connection
    // attempts below.
    const auto endpoints = resolver.resolve(host, std::to_string(port), error);
    if (error) {
        probe.detail = "cannot resolve " + host + ": " + error.message();
        return probe;
    }
    asio::ip::tcp::socket socket(io);
    // Tells a timeout from a finished attempt: after a timeout `error` is still clear from the
    // resolve step and would read as success.
    bool done = false;
    asio::async_connect(socket, endpoints, [&](const asio::error_code& result, const auto&) {
        error = result;
        done = true;
    });
    io.run_for(timeout);
    if (!done) {
        probe.detail = "no answer within " + std::to_string(timeout.count()) + " ms";
    } else if (error) {
        probe.detail = error.message();
    } else {
        probe.reachable = true;
    }
    asio::error_code ignored;
    socket.close(ignored);
    return probe;
}

}  // namespace Orvane::Motion::Diagnostics
