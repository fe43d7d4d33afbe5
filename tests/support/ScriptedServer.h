// A loopback AMS/TCP peer that answers by a test's script.

#pragma once

#include <asio.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "support/AmsAnswerFrames.h"

namespace OrvTest {

// A server that answers each request frame with whatever the test's script returns, so
// that tests can see the exact bytes on the wire and answer in ways the controller won't.
class ScriptedServer {
  public:
    using Script = std::function<Bytes(const Bytes& request)>;

    explicit ScriptedServer(Script script)
        : script_(std::move(script)),
          acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        acceptor_.async_accept(socket_, [this](const asio::error_code& error) {
            if (!error) ReadFrame();
        });
        thread_ = std::thread([this] { io_.run(); });
    }
    ~ScriptedServer() {
        io_.stop();
        thread_.join();
    }
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    std::vector<Bytes> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Sends `bytes` unasked (frames the controller pushes); returns once they are written.
    void Push(Bytes bytes) {
        std::promise<void> written;
        asio::post(io_, [&] {
            asio::error_code error;
            asio::write(socket_, asio::buffer(bytes), error);
            written.set_value();
        });
        written.get_future().wait();
    }
    // Closes the connection, as a controller that goes away does.
    void Drop() {
        std::promise<void> closed;
        asio::post(io_, [&] {
            asio::error_code ignored;
            socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            socket_.close(ignored);
            closed.set_value();
        });
        closed.get_future().wait();
    }

  private:
    void ReadFrame() {
        frame_.assign(6, 0);
        asio::async_read(
            socket_, asio::buffer(frame_), [this](asio::error_code error, std::size_t) {
                if (error) return;
                // Little-endian from byte 2: 0x2C, 0x01, 0x00 gives 300. The six header bytes are
                // not counted in it.
                const std::uint32_t length = frame_[2] | frame_[3] << 8 | frame_[4] << 16;
                frame_.resize(6 + length);
                asio::async_read(socket_, asio::buffer(frame_.data() + 6, length),
                                 [this](asio::error_code error, std::size_t) {
                                     if (error) return;
                                     {
                                         // Guards against Requests() on a test's thread, and is
                                         // released before the script runs.
                                         std::lock_guard lock(mutex_);
                                         requests_.push_back(frame_);
                                     }
                                     answer_ = script_(frame_);
                                     asio::write(socket_, asio::buffer(answer_), error);
                                     // The next read starts only after the answer is written, so
                                     // frame_ and answer_ serve one request at a time.
                                     if (!error) ReadFrame();
                                 });
            });
    }

    Script script_;
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket socket_{io_};
    std::thread thread_;
    Bytes frame_;
    Bytes answer_;
    std::mutex mutex_;
    std::vector<Bytes> requests_;
};

}  // namespace OrvTest
