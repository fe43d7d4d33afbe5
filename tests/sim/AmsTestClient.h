/*
 * Sends AMS requests over one socket and takes the answers apart. Read, Write and ReadWrite build
 * the ADS payload, Request numbers it and sends it through Frame and SendRaw, and Receive cuts the
 * next frame from the stream into an AmsReply. The symbol calls sit on top and pass a handle from
 * one request to the next. Requests must run one at a time, because Request takes the next frame
 * as its answer without comparing invoke ids. Received numbers are copied straight from the wire,
 * which is little-endian, so the host must be too.
 */
#pragma once

// A tiny blocking AMS/TCP client over a raw loopback socket, written apart from both the
// library's transport and the controller's own frame code, so that tests read the wire as
// a third party would.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSocket.h"

namespace OrvTest {

// Polls `condition` until it holds or `limit` passes; returns its last value.
template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    // A steady clock keeps the limit true when the system time is changed. At the deadline the
    // condition is evaluated once more, so one that came true during the last sleep still counts.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The AMS header fields of an answer, with the payload behind the header in data. The header's own
// data length is not kept; data.size() comes from the outer frame length.
struct AmsReply {
    std::array<std::uint8_t, 6> targetNetId{};
    std::uint16_t targetPort = 0;
    std::array<std::uint8_t, 6> sourceNetId{};
    std::uint16_t sourcePort = 0;
    std::uint16_t command = 0;
    std::uint16_t stateFlags = 0;
    std::uint32_t errorCode = 0;
    std::uint32_t invokeId = 0;
    std::vector<std::uint8_t> data;

    // Yields 0 when fewer than four bytes are there, so Result() is also 0 for an answer without
    // payload. Look at errorCode or the size as well before taking 0 as success.
    std::uint32_t U32(std::size_t offset) const {
        std::uint32_t value = 0;
        if (offset + 4 <= data.size()) std::memcpy(&value, data.data() + offset, 4);
        return value;
    }
    std::uint32_t Result() const { return U32(0); }
    // Read and ReadWrite answers: the bytes after Result and length.
    std::vector<std::uint8_t> ReadData() const {
        // Result and length take four bytes each, so an answer of 8 bytes or fewer has no read
        // data. The length field is not compared with the bytes that follow.
        return data.size() > 8 ? std::vector<std::uint8_t>(data.begin() + 8, data.end())
                               : std::vector<std::uint8_t>{};
    }
};

// Shifts the low byte out first, so the order on the wire does not depend on the host.
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

class AmsTestClient {
  public:
    // Public and read anew for each frame, so a test can change the addressing between two
    // requests.
    std::array<std::uint8_t, 6> targetNetId{127, 0, 0, 1, 1, 1};
    std::uint16_t targetPort = 851;
    std::array<std::uint8_t, 6> sourceNetId{127, 0, 0, 1, 7, 7};
    std::uint16_t sourcePort = 32905;

    explicit AmsTestClient(std::uint16_t port) : socket_(port) {}
    AmsTestClient(const AmsTestClient&) = delete;
    AmsTestClient& operator=(const AmsTestClient&) = delete;

    // A whole request frame.
    std::vector<std::uint8_t> Frame(std::uint16_t command, const std::vector<std::uint8_t>& data,
                                    std::uint32_t invokeId) const {
        // Two reserved zero bytes, then the length of all that follows: the 32-byte AMS header
        // plus the payload. A Read has 12 payload bytes, so the field says 44 and the whole frame
        // is 50 bytes long.
        std::vector<std::uint8_t> frame{0, 0};
        PutU32(frame, static_cast<std::uint32_t>(32 + data.size()));
        frame.insert(frame.end(), targetNetId.begin(), targetNetId.end());
        frame.push_back(static_cast<std::uint8_t>(targetPort));
        frame.push_back(static_cast<std::uint8_t>(targetPort >> 8));
        frame.insert(frame.end(), sourceNetId.begin(), sourceNetId.end());
        frame.push_back(static_cast<std::uint8_t>(sourcePort));
        frame.push_back(static_cast<std::uint8_t>(sourcePort >> 8));
        frame.push_back(static_cast<std::uint8_t>(command));
        frame.push_back(static_cast<std::uint8_t>(command >> 8));
        // State flags 0x0004, low byte first: an ADS command, with the response bit clear.
        frame.push_back(4);
        frame.push_back(0);
        PutU32(frame, static_cast<std::uint32_t>(data.size()));
        // The error code, which is 0 in a request.
        PutU32(frame, 0);
        PutU32(frame, invokeId);
        frame.insert(frame.end(), data.begin(), data.end());
        return frame;
    }

    // Takes the bytes as they are, so a test can also send a partial or malformed frame.
    void SendRaw(const std::vector<std::uint8_t>& bytes) {
        if (!socket_.SendAll(bytes.data(), bytes.size())) throw std::runtime_error("send failed");
    }

    // Up to `count` bytes within `limit`; fewer when the peer closed or time ran out.
    std::vector<std::uint8_t> ReceiveBytes(std::size_t count, std::chrono::milliseconds limit) {
        std::vector<std::uint8_t> bytes;
        // One deadline covers the whole count, so bytes trickling in do not extend the wait.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (bytes.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            std::uint8_t chunk[65536];
            // Never asks for more than is still missing, so the start of the following frame stays
            // in the socket for the next call.
            const long n =
                socket_.Receive(chunk, std::min(sizeof chunk, count - bytes.size()), left);
            // A negative count ends the wait without marking the connection as closed; only 0
            // means that the peer closed it.
            if (n < 0) break;
            if (n == 0) {
                peerClosed_ = true;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

    // The next frame, or nullopt when none arrives in time or it is not a frame.
    std::optional<AmsReply> Receive(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // The limit applies to the prefix and again to the body, so a call can last up to twice as
        // long.
        const auto head = ReceiveBytes(6, limit);
        if (head.size() < 6) return std::nullopt;
        std::uint32_t length = 0;
        std::memcpy(&length, head.data() + 2, 4);
        // Shorter than the AMS header or above 64 MiB cannot be a usable frame. The prefix is
        // already consumed by then, so the stream is no longer at a frame boundary.
        if (length < 32 || length > (64u << 20)) return std::nullopt;
        const auto body = ReceiveBytes(length, limit);
        if (body.size() < length) return std::nullopt;
        AmsReply reply;
        // Offsets within the 32-byte header: target 0 to 7, source 8 to 15, command 16, flags 18,
        // error code 24, invoke id 28. The data length at 20 is skipped.
        std::memcpy(reply.targetNetId.data(), body.data(), 6);
        std::memcpy(&reply.targetPort, body.data() + 6, 2);
        std::memcpy(reply.sourceNetId.data(), body.data() + 8, 6);
        std::memcpy(&reply.sourcePort, body.data() + 14, 2);
        std::memcpy(&reply.command, body.data() + 16, 2);
        std::memcpy(&reply.stateFlags, body.data() + 18, 2);
        std::memcpy(&reply.errorCode, body.data() + 24, 4);
        std::memcpy(&reply.invokeId, body.data() + 28, 4);
        reply.data.assign(body.begin() + 32, body.end());
        return reply;
    }

    // True when the controller closed the connection within `limit`.
    bool ClosedByPeer(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!peerClosed_ && std::chrono::steady_clock::now() < deadline) {
            // Closing is noticed only by reading, so this drains the socket in 50 ms slices.
            // Answers still waiting there are thrown away.
            ReceiveBytes(1 << 20, std::chrono::milliseconds(50));
        }
        return peerClosed_;
    }

    // Throws only when no frame arrives. An answer that carries an error is returned for the test
    // to inspect.
    AmsReply Request(std::uint16_t command, const std::vector<std::uint8_t>& data) {
        const std::uint32_t invokeId = ++lastInvokeId_;
        SendRaw(Frame(command, data, invokeId));
        auto reply = Receive();
        if (!reply) throw std::runtime_error("no answer");
        return *reply;
    }

    // The payload is 16 bytes of group, offset, read length and write length, followed by the
    // bytes to write. ADS command 9.
    AmsReply ReadWrite(std::uint32_t group, std::uint32_t offset, std::uint32_t readLength,
                       const std::vector<std::uint8_t>& write) {
        std::vector<std::uint8_t> data;
        PutU32(data, group);
        PutU32(data, offset);
        PutU32(data, readLength);
        PutU32(data, static_cast<std::uint32_t>(write.size()));
        data.insert(data.end(), write.begin(), write.end());
        return Request(9, data);
    }
    AmsReply Read(std::uint32_t group, std::uint32_t offset, std::uint32_t length) {
        std::vector<std::uint8_t> data;
        PutU32(data, group);
        PutU32(data, offset);
        PutU32(data, length);
        return Request(2, data);
    }
    AmsReply Write(std::uint32_t group, std::uint32_t offset,
                   const std::vector<std::uint8_t>& bytes) {
        std::vector<std::uint8_t> data;
        PutU32(data, group);
        PutU32(data, offset);
        PutU32(data, static_cast<std::uint32_t>(bytes.size()));
        data.insert(data.end(), bytes.begin(), bytes.end());
        return Request(3, data);
    }

    // The symbol services as the library uses them.
    AmsReply HandleRequest(const std::string& name, std::size_t padTo = 0) {
        std::vector<std::uint8_t> bytes(name.begin(), name.end());
        bytes.push_back(0);
        // Padding goes behind the terminating NUL and never shortens the name: "ab" with padTo 8
        // sends 8 bytes, with padTo 2 still 3.
        if (bytes.size() < padTo) bytes.resize(padTo, 0);
        // Index group 0xF003 looks a symbol up by name and answers with a four-byte handle.
        return ReadWrite(0xF003, 0, 4, bytes);
    }
    std::uint32_t Handle(const std::string& name) {
        const auto reply = HandleRequest(name);
        // A refusal can come in the AMS header or in the ADS result, so both must be 0 before the
        // handle behind Result and length is used.
        if (reply.errorCode != 0 || reply.Result() != 0) throw std::runtime_error("no handle");
        return reply.U32(8);
    }
    AmsReply Release(std::uint32_t handle) {
        std::vector<std::uint8_t> bytes;
        PutU32(bytes, handle);
        // Group 0xF006 releases a handle, which travels as the written data and not as the offset.
        return Write(0xF006, 0, bytes);
    }
    // Handle, read `length` bytes, release; the read's answer.
    AmsReply ReadSymbol(const std::string& name, std::uint32_t length) {
        const std::uint32_t handle = Handle(name);
        // Group 0xF005 reaches a symbol's value with the handle as offset. A refused read comes
        // back as an answer, not an exception, so the handle is released in that case too.
        auto reply = Read(0xF005, handle, length);
        Release(handle);
        return reply;
    }
    AmsReply WriteSymbol(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::uint32_t handle = Handle(name);
        auto reply = Write(0xF005, handle, bytes);
        Release(handle);
        return reply;
    }

  private:
    TestSocket socket_;
    std::uint32_t lastInvokeId_ = 0;
    // Stays set once the peer has closed, so ClosedByPeer still returns true after an earlier
    // receive saw the end.
    bool peerClosed_ = false;
};

}  // namespace OrvTest
