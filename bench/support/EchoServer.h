#pragma once

// A trivial responder on a free loopback port: the floor that the transport and the virtual
// controller are measured against.

#include <asio.hpp>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace OrvBench {

using asio::ip::tcp;

// Reads a request whose first 4 bytes give its length and the next 4 the answer's length,
// and answers with that many bytes; one connection, blocking calls, Nagle off.
class EchoServer {
  public:
    EchoServer() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~EchoServer() {
        asio::error_code ignored;
        acceptor_.close(ignored);
        thread_.join();
    }
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

  private:
    void Serve() {
        asio::error_code error;
        tcp::socket socket(io_);
        acceptor_.accept(socket, error);
        if (error) return;
        socket.set_option(tcp::no_delay(true));
        std::vector<std::uint8_t> buffer(64 * 1024);
        for (;;) {
            if (asio::read(socket, asio::buffer(buffer.data(), 8), error) != 8) return;
            std::uint32_t requestLength = 0;
            std::uint32_t answerLength = 0;
            std::memcpy(&requestLength, buffer.data(), 4);
            std::memcpy(&answerLength, buffer.data() + 4, 4);
            asio::read(socket, asio::buffer(buffer.data() + 8, requestLength - 8), error);
            if (error) return;
            asio::write(socket, asio::buffer(buffer.data(), answerLength), error);
            if (error) return;
        }
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
};

// A blocking client of one EchoServer, Nagle off.
class EchoClient {
  public:
    explicit EchoClient(std::uint16_t port) : socket_(io_), buffer_(64 * 1024) {
        socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        socket_.set_option(tcp::no_delay(true));
    }

    // One request of `request` bytes answered with `answer` bytes.
    void RoundTrip(std::uint32_t request, std::uint32_t answer) {
        std::memcpy(buffer_.data(), &request, 4);
        std::memcpy(buffer_.data() + 4, &answer, 4);
        asio::write(socket_, asio::buffer(buffer_.data(), request));
        asio::read(socket_, asio::buffer(buffer_.data(), answer));
    }

  private:
    asio::io_context io_;
    tcp::socket socket_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace OrvBench
