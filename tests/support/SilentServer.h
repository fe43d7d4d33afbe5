// A loopback peer that accepts one connection and never reads from it.

#pragma once

#include <array>
#include <asio.hpp>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace OrvTest {

// Takes one connection with a small receive window and does not read from it, so that a
// large request stays stuck in the client's send queue, until told to start reading.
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
    // Bytes arrived but not read; 0 before the connection is accepted. Not after
    // StartReading.
    std::size_t Waiting() {
        asio::error_code error;
        const std::size_t waiting = accepted_ ? socket_.available(error) : 0;
        return error ? 0 : waiting;
    }
    // From now on takes (and drops) all the client sends, as a peer that was only slow.
    void StartReading() {
        asio::post(io_, [this] { ReadSome(); });
    }
    // Bytes taken since the connection began.
    std::size_t Received() const { return received_; }

  private:
    void ReadSome() {
        socket_.async_read_some(asio::buffer(buffer_),
                                [this](const asio::error_code& error, std::size_t bytes) {
                                    received_ += bytes;
                                    if (!error) ReadSome();
                                });
    }

    asio::io_context io_;
    // Keeps the io thread for StartReading once the connection is accepted.
    asio::executor_work_guard<asio::io_context::executor_type> work_{io_.get_executor()};
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket socket_{io_};
    std::atomic<bool> accepted_{false};
    std::array<std::uint8_t, 4096> buffer_{};
    std::atomic<std::size_t> received_{0};
    std::thread thread_;
};

}  // namespace OrvTest
