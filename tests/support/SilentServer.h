// A loopback peer that accepts one connection and never reads from it.

#pragma once

#include <asio.hpp>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace OrvTest {

// Takes one connection with a small receive window and never reads from it, so that a large
// request stays stuck in the client's send queue.
class SilentServer {
  public:
    SilentServer() : acceptor_(io_) {
        const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(endpoint.protocol());
        acceptor_.set_option(asio::socket_base::receive_buffer_size(4096));
        acceptor_.bind(endpoint);
        acceptor_.listen();
        acceptor_.async_accept(socket_, [this](const asio::error_code& error) {
            if (!error) accepted_ = true;
        });
        thread_ = std::thread([this] { io_.run(); });
    }
    ~SilentServer() {
        io_.stop();
        thread_.join();
    }
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    // Bytes arrived but not read; 0 before the connection is accepted.
    std::size_t Waiting() {
        asio::error_code error;
        const std::size_t waiting = accepted_ ? socket_.available(error) : 0;
        return error ? 0 : waiting;
    }

  private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket socket_{io_};
    std::atomic<bool> accepted_{false};
    std::thread thread_;
};

}  // namespace OrvTest
