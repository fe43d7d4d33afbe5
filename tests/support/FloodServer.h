// A loopback AMS/TCP peer that floods its client with frames nobody asked for.

#pragma once

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "support/AmsAnswerFrames.h"
#include "support/TestSocket.h"

namespace OrvTest {

// Takes one connection, reads one request and then sends frames nobody asked for as fast as
// the socket takes them, until it is stopped.
class FloodServer {
  public:
    FloodServer()
        : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        acceptor_.non_blocking(true);
        thread_ = std::thread([this] { Run(); });
    }
    ~FloodServer() {
        stop_ = true;
        const std::uintptr_t socket = socket_;
        if (socket != kNoSocket) OrvTest::ShutdownSocket(socket);  // ends a stuck write
        thread_.join();
    }
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    bool Flooding() const { return flooding_; }

  private:
    void Run() {
        asio::ip::tcp::socket socket(io_);
        asio::error_code error;
        for (acceptor_.accept(socket, error); !stop_ && error; acceptor_.accept(socket, error)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // nobody connected yet
        }
        if (stop_) return;
        socket_ = static_cast<std::uintptr_t>(socket.native_handle());
        // A deep send queue, so that the client finds data waiting on every poll.
        socket.set_option(asio::socket_base::send_buffer_size(8 * 1024 * 1024), error);
        Bytes head(6);
        asio::read(socket, asio::buffer(head), error);
        Bytes request(6 + GetU32(head, 2));
        std::copy(head.begin(), head.end(), request.begin());
        if (!error) asio::read(socket, asio::buffer(request.data() + 6, request.size() - 6), error);
        if (error) return;
        Bytes stray = AnswerTo(request, {0, 0, 0, 0});
        PutU32(stray, 34, 0x7FFFFFFF);  // no request waits for it
        Bytes chunk;
        for (int i = 0; i < 20000; ++i) chunk.insert(chunk.end(), stray.begin(), stray.end());
        flooding_ = true;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!stop_ && std::chrono::steady_clock::now() < limit) {
            asio::write(socket, asio::buffer(chunk), error);
            if (error) break;
        }
        flooding_ = false;
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
    static constexpr std::uintptr_t kNoSocket = ~std::uintptr_t{0};
    std::atomic<std::uintptr_t> socket_{kNoSocket};
    std::atomic<bool> stop_{false};
    std::atomic<bool> flooding_{false};
};

}  // namespace OrvTest
