/*
 * Serves discovery requests over UDP on one io thread. Receive reads and decodes a datagram, Take
 * answers it at once or parks an add-route behind a timer, and Send encodes the tags that Answer
 * picks. The result of AddRoute feeds back into attempts_, which Take consults for the next
 * request from that address. The socket, the buffer and the waiting timers have no lock: once the
 * thread runs, they are touched from handlers on it, and Stop posts its work there too.
 */
#include "sim/core/DiscoveryServer.h"

#include <stdexcept>

#include "sim/ByteOrder.h"
#include "sim/core/CloseOnExec.h"
#include "sim/core/SameSecret.h"

namespace Orvane::Sim {

using asio::ip::udp;

namespace {

namespace Tag {
constexpr std::uint16_t Result = 1;
constexpr std::uint16_t Password = 2;
constexpr std::uint16_t Version = 3;
constexpr std::uint16_t OsVersion = 4;
constexpr std::uint16_t ComputerName = 5;  // the client's host address in an add-route request
constexpr std::uint16_t NetId = 7;
constexpr std::uint16_t Options = 9;
constexpr std::uint16_t RouteName = 12;
constexpr std::uint16_t UserName = 13;
constexpr std::uint16_t Fingerprint = 18;
}  // namespace Tag

// 64 hex characters that stay the same for the same Net ID and computer name.
std::string Fingerprint(const NetId& netId, const std::string& name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    // Four rounds of 16 digits make the 64 characters.
    for (std::uint64_t round = 0; round < 4; ++round) {
        // FNV-1a over the Net ID and then the name. The round number alters the starting value, so
        // that the rounds do not repeat the same 16 digits.
        std::uint64_t hash = 0xcbf29ce484222325ull ^ round;
        auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 0x100000001b3ull; };
        for (std::uint8_t byte : netId) mix(byte);
        for (char c : name) mix(static_cast<std::uint8_t>(c));
        // Highest four bits first: shifts 60, 56 and so on down to 0 give 16 digits.
        for (int shift = 60; shift >= 0; shift -= 4) text += kHex[(hash >> shift) & 0xF];
    }
    return text;
}

}  // namespace

// Keeps references, so the configuration and the route table must outlive the server. Nothing is
// bound before Start.
DiscoveryServer::DiscoveryServer(const ControllerConfig& config, RouteTable& routes)
    : config_(config), routes_(routes), socket_(io_) {}

// The thread must be joined before its member is destroyed, since destroying a joinable
// std::thread ends the process.
DiscoveryServer::~DiscoveryServer() {
    Stop();
}

void DiscoveryServer::Start() {
    std::lock_guard lock(lifecycle_);
    // A second Start while serving does nothing.
    if (running_) return;
    asio::error_code error;
    const auto address = asio::ip::make_address(config_.udpHost, error);
    if (error) throw std::runtime_error("bad UDP address " + config_.udpHost);
    const udp::endpoint endpoint(address, config_.udpPort);
    // Opened and bound as a local, so that a failure closes it on the way out and leaves socket_
    // as it was.
    udp::socket socket(io_);
    socket.open(endpoint.protocol(), error);
    // Each step runs only when the ones before it succeeded, so the message below reports the
    // first failure.
    if (!error) SetCloseOnExec(socket.native_handle());
    if (!error) socket.bind(endpoint, error);
    if (error) {
        throw std::runtime_error("cannot bind UDP " + config_.udpHost + ":" +
                                 std::to_string(config_.udpPort) + ": " + error.message());
    }
    // Read back from the socket: with a configured port of 0 the system picks one, and Port() must
    // return that.
    port_ = socket.local_endpoint().port();
    socket_ = std::move(socket);
    // After an earlier Stop the context is left stopped, and run() would return at once without
    // this.
    io_.restart();
    // Queued before the thread starts, because run() returns as soon as it has no work.
    Receive();
    thread_ = std::thread([this] { io_.run(); });
    running_ = true;
}

// Must not be called from a handler: the join would wait for its own thread.
void DiscoveryServer::Stop() {
    std::lock_guard lock(lifecycle_);
    if (!running_) return;
    // Closing on the io thread keeps socket_ and waiting_ free of races. With the receive aborted
    // and the timers cancelled, run() has no work left and the join returns.
    asio::post(io_, [this] {
        asio::error_code ignored;
        socket_.close(ignored);
        // Cancelling only queues the handlers, so none of them erases from waiting_ during this
        // loop.
        for (auto& [address, timer] : waiting_) timer->cancel();
    });
    thread_.join();
    running_ = false;
}

// Keeps one receive pending at a time, as buffer_ and sender_ hold a single datagram.
void DiscoveryServer::Receive() {
    socket_.async_receive_from(
        asio::buffer(buffer_), sender_, [this](asio::error_code error, std::size_t received) {
            // Not receiving again here is what lets run() end. Any other error falls through to
            // the next receive, so one bad datagram does not stop the service.
            if (error == asio::error::operation_aborted || !socket_.is_open()) return;
            if (!error) {
                const auto request = DecodeDiscoveryRequest(std::span(buffer_.data(), received));
                // The request may carry a password: it leaves no copy in the buffer.
                std::fill_n(buffer_.begin(), received, std::uint8_t{0});
                if (request) Take(std::move(*request), sender_);
            }
            // Last, because the new receive may overwrite sender_, which Take reads by reference.
            Receive();
        });
}

void DiscoveryServer::Take(DiscoveryRequest request, const udp::endpoint& from) {
    // The address without the port: a client that changes its source port keeps its turn and its
    // failures.
    const std::string address = from.address().to_string();
    const auto now = RouteAttempts::Clock::now();
    const auto turn = attempts_.NextCheck(address, now);
    // Only an add-route can wait; identify is answered at once even for a sender that failed
    // lately.
    if (request.service != DiscoveryService::AddRoute || turn <= now) {
        Send(request, from);
        return;
    }
    if (waiting_.contains(address)) return;  // one waits per address; the rest are dropped
    // The map owns the timer, which must live until its handler has run. The handler captures
    // copies of the address and the endpoint, since both references are gone by then.
    auto& timer = waiting_[address] = std::make_unique<asio::steady_timer>(io_, turn);
    timer->async_wait(
        [this, address, from, request = std::move(request)](asio::error_code error) mutable {
            waiting_.erase(address);
            // Both tests are needed: a timer that expired just before Stop reports no error, but
            // finds the socket closed.
            if (!error && socket_.is_open()) Send(request, from);
            // The request may carry a password: it leaves no copy behind.
            for (auto& [tag, bytes] : request.tags) std::fill(bytes.begin(), bytes.end(), 0);
        });
}

void DiscoveryServer::Send(const DiscoveryRequest& request, const udp::endpoint& to) {
    const auto tags = Answer(request, to.address().to_string());
    if (tags.empty()) return;
    const auto answer = EncodeDiscoveryAnswer(request, config_.netId, tags);
    // A failed send is dropped: the client gets no answer and the server goes on.
    asio::error_code ignored;
    socket_.send_to(asio::buffer(answer), to, 0, ignored);
}

std::vector<DiscoveryTagValue> DiscoveryServer::Answer(const DiscoveryRequest& request,
                                                       const std::string& sender) {
    switch (request.service) {
        case DiscoveryService::Identify:
            return IdentifyTags();
        case DiscoveryService::AddRoute: {
            DiscoveryTagValue result{Tag::Result, {}};
            const std::uint32_t code = AddRoute(request);
            // Only wrong credentials count as a failure. A malformed request or a full table
            // neither slows the sender nor clears its earlier failures.
            if (code == DiscoveryResult::AccessDenied) {
                attempts_.Failed(sender, RouteAttempts::Clock::now());
            } else if (code == 0) {
                attempts_.Succeeded(sender);
            }
            AppendLe<std::uint32_t>(result.bytes, code);
            return {result};
        }
        default:
            return {};
    }
}

std::vector<DiscoveryTagValue> DiscoveryServer::IdentifyTags() const {
    // Five 32-bit fields and the two zero bytes of the empty text make 22 bytes, the value the
    // first field carries.
    DiscoveryTagValue os{Tag::OsVersion, {}};
    // TwinCAT/BSD 13.2, build 0, and an empty service-pack text.
    for (std::uint32_t field : {22u, 13u, 2u, 0u, 0u}) AppendLe<std::uint32_t>(os.bytes, field);
    AppendLe<std::uint16_t>(os.bytes, 0);
    // One byte each for major and minor, then 16 bits of build: 3.1.4024 becomes 03 01 B8 0F.
    DiscoveryTagValue version{Tag::Version, {config_.twinCatMajor, config_.twinCatMinor}};
    AppendLe<std::uint16_t>(version.bytes, config_.twinCatBuild);
    return {TextTag(Tag::ComputerName, config_.computerName), os, version,
            TextTag(Tag::Fingerprint, Fingerprint(config_.netId, config_.computerName))};
}

std::uint32_t DiscoveryServer::AddRoute(const DiscoveryRequest& request) {
    RouteRequestRecord record;
    const auto netId = request.tags.find(Tag::NetId);
    const auto user = request.Text(Tag::UserName);
    const auto password = request.Text(Tag::Password);
    const auto options = request.tags.find(Tag::Options);
    record.routeName = request.Text(Tag::RouteName).value_or("");
    record.hostAddress = request.Text(Tag::ComputerName).value_or("");
    record.user = user.value_or("");
    // Bit 0 of the options marks a temporary route; without the tag the route is not temporary.
    record.temporary =
        options != request.tags.end() && (GetWholeLe<std::uint32_t>(options->second, 0) & 1u) != 0;
    // Checked before the credentials, so a malformed request gets InvalidData whatever its
    // password. The size test also keeps the copy below within record.netId.
    if (netId == request.tags.end() || netId->second.size() != record.netId.size() || !user ||
        !password || record.hostAddress.empty()) {
        record.result = DiscoveryResult::InvalidData;
    } else {
        std::copy(netId->second.begin(), netId->second.end(), record.netId.begin());
        // The table is touched only after user and password match. On success the result keeps its
        // initial value, which Answer expects to be 0.
        if (*user != config_.routeUser || !SameSecret(*password, config_.routePassword)) {
            record.result = DiscoveryResult::AccessDenied;
        } else if (!routes_.Add(record.netId)) {
            record.result = DiscoveryResult::NoMemory;
        }
    }
    // Refused requests are recorded too, with the user name but without the password.
    routes_.Record(record);
    return record.result;
}

}  // namespace Orvane::Sim
