#pragma once

// A bare AMS/TCP client for one virtual controller: frames built once, one write per request
// and one read of the answer's known size, Nagle off, no allocation per request: the same
// calls as EchoClient. What the controller costs per request is measured with it against the
// trivial responder.

#include <array>
#include <asio.hpp>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace OrvBench {

class RawAmsClient {
  public:
    RawAmsClient(std::uint16_t port, const std::array<std::uint8_t, 6>& netId)
        : socket_(io_), netId_(netId), answer_(64 * 1024) {
        using asio::ip::tcp;
        socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        socket_.set_option(tcp::no_delay(true));
    }

    // Handle by name, `length` bytes read by handle, release: the link's read triple.
    void ReadTriple(std::string_view symbol, std::uint32_t length) {
        if (symbol != symbol_ || length != length_) Prepare(symbol, length);
        const std::uint32_t handle = Word(Exchange(handleRequest_, 12), kHeadSize + 8);
        Patch(read_, kHeadSize + 4, handle);
        Exchange(read_, 8 + length);
        Patch(release_, kHeadSize + 12, handle);
        Exchange(release_, 4);
    }

  private:
    static constexpr std::uint16_t kRead = 2;
    static constexpr std::uint16_t kWrite = 3;
    static constexpr std::uint16_t kReadWrite = 9;
    static constexpr std::uint32_t kHandleByName = 0xF003;
    static constexpr std::uint32_t kValueByHandle = 0xF005;
    static constexpr std::uint32_t kReleaseHandle = 0xF006;
    static constexpr std::size_t kHeadSize = 38;  // AMS/TCP header and AMS header
    static constexpr std::size_t kInvokeIdAt = 34;

    static void Patch(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
    }
    static std::uint32_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }

    // A request frame of `command` whose ADS data starts with `words`, then `tail`.
    std::vector<std::uint8_t> Frame(std::uint16_t command,
                                    std::initializer_list<std::uint32_t> words,
                                    std::string_view tail = {}) const {
        const std::size_t data = words.size() * 4 + tail.size();
        std::vector<std::uint8_t> frame(kHeadSize + data);
        Patch(frame, 2, static_cast<std::uint32_t>(32 + data));
        std::memcpy(frame.data() + 6, netId_.data(), 6);
        const std::uint16_t plcPort = 851;
        std::memcpy(frame.data() + 12, &plcPort, 2);
        const std::array<std::uint8_t, 6> source{127, 0, 0, 1, 9, 9};
        std::memcpy(frame.data() + 14, source.data(), 6);
        const std::uint16_t sourcePort = 32999;
        std::memcpy(frame.data() + 20, &sourcePort, 2);
        std::memcpy(frame.data() + 22, &command, 2);
        frame[24] = 4;  // a request
        Patch(frame, 26, static_cast<std::uint32_t>(data));
        std::size_t at = kHeadSize;
        for (const std::uint32_t word : words) {
            Patch(frame, at, word);
            at += 4;
        }
        std::memcpy(frame.data() + at, tail.data(), tail.size());
        return frame;
    }

    void Prepare(std::string_view symbol, std::uint32_t length) {
        symbol_ = symbol;
        length_ = length;
        const std::string name = symbol_ + '\0';
        handleRequest_ =
            Frame(kReadWrite, {kHandleByName, 0, 4, static_cast<std::uint32_t>(name.size())}, name);
        read_ = Frame(kRead, {kValueByHandle, 0, length});
        release_ = Frame(kWrite, {kReleaseHandle, 0, 4, 0});
    }

    // Sends one request and reads its answer of `answerData` data bytes.
    std::span<const std::uint8_t> Exchange(std::vector<std::uint8_t>& request,
                                           std::size_t answerData) {
        Patch(request, kInvokeIdAt, ++invokeId_);
        asio::write(socket_, asio::buffer(request));
        const std::size_t answer = kHeadSize + answerData;
        asio::read(socket_, asio::buffer(answer_.data(), answer));
        if (Word(answer_, kHeadSize) != 0)
            throw std::runtime_error("the controller refused a request");
        return {answer_.data(), answer};
    }

    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    std::array<std::uint8_t, 6> netId_;
    std::vector<std::uint8_t> answer_;
    std::uint32_t invokeId_ = 0;
    std::string symbol_;
    std::uint32_t length_ = 0;
    std::vector<std::uint8_t> handleRequest_;
    std::vector<std::uint8_t> read_;
    std::vector<std::uint8_t> release_;
};

}  // namespace OrvBench
