#pragma once

// A bare AMS/TCP client for one virtual controller: prebuilt frames, one write per request
// and one read of the answer's known size, Nagle off, the same calls as EchoClient. What the
// controller costs per request is measured with it against the trivial responder.

#include <array>
#include <asio.hpp>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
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
        std::vector<std::uint8_t> name(symbol.begin(), symbol.end());
        name.push_back(0);
        const std::uint32_t handle = RequestHandle(name);
        Exchange(kRead, Words({kValueByHandle, handle, length}), 8 + length);
        Exchange(kWrite, Words({kReleaseHandle, 0, 4, handle}), 4);
    }

  private:
    static constexpr std::uint16_t kRead = 2;
    static constexpr std::uint16_t kWrite = 3;
    static constexpr std::uint16_t kReadWrite = 9;
    static constexpr std::uint32_t kHandleByName = 0xF003;
    static constexpr std::uint32_t kValueByHandle = 0xF005;
    static constexpr std::uint32_t kReleaseHandle = 0xF006;
    static constexpr std::size_t kHeadSize = 38;  // AMS/TCP header and AMS header

    static std::vector<std::uint8_t> Words(std::initializer_list<std::uint32_t> words) {
        std::vector<std::uint8_t> bytes(words.size() * 4);
        std::size_t at = 0;
        for (const std::uint32_t word : words) {
            std::memcpy(bytes.data() + at, &word, 4);
            at += 4;
        }
        return bytes;
    }

    std::uint32_t RequestHandle(const std::vector<std::uint8_t>& name) {
        auto data = Words({kHandleByName, 0, 4, static_cast<std::uint32_t>(name.size())});
        data.insert(data.end(), name.begin(), name.end());
        const auto answer = Exchange(kReadWrite, data, 12);
        std::uint32_t handle = 0;
        std::memcpy(&handle, answer.data() + kHeadSize + 8, 4);
        return handle;
    }

    // Sends one request and reads its answer of `answerData` data bytes.
    std::span<const std::uint8_t> Exchange(std::uint16_t command,
                                           const std::vector<std::uint8_t>& data,
                                           std::size_t answerData) {
        std::array<std::uint8_t, kHeadSize> head{};
        const auto amsLength = static_cast<std::uint32_t>(32 + data.size());
        std::memcpy(head.data() + 2, &amsLength, 4);
        std::memcpy(head.data() + 6, netId_.data(), 6);
        const std::uint16_t plcPort = 851;
        std::memcpy(head.data() + 12, &plcPort, 2);
        const std::array<std::uint8_t, 6> source{127, 0, 0, 1, 9, 9};
        std::memcpy(head.data() + 14, source.data(), 6);
        const std::uint16_t sourcePort = 32999;
        std::memcpy(head.data() + 20, &sourcePort, 2);
        std::memcpy(head.data() + 22, &command, 2);
        head[24] = 4;  // a request
        const auto dataLength = static_cast<std::uint32_t>(data.size());
        std::memcpy(head.data() + 26, &dataLength, 4);
        ++invokeId_;
        std::memcpy(head.data() + 34, &invokeId_, 4);
        const std::array<asio::const_buffer, 2> request{asio::buffer(head), asio::buffer(data)};
        asio::write(socket_, request);
        const std::size_t answer = kHeadSize + answerData;
        asio::read(socket_, asio::buffer(answer_.data(), answer));
        std::uint32_t result = 0;
        std::memcpy(&result, answer_.data() + kHeadSize, 4);
        if (result != 0) throw std::runtime_error("the controller refused a request");
        return {answer_.data(), answer};
    }

    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    std::array<std::uint8_t, 6> netId_;
    std::vector<std::uint8_t> answer_;
    std::uint32_t invokeId_ = 0;
};

}  // namespace OrvBench
