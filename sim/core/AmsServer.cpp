#include "sim/core/AmsServer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/ByteOrder.h"
#include "sim/core/AllocatorBound.h"
#include "sim/core/CloseOnExec.h"
#include "sim/core/SecureGreeting.h"

namespace Orvane::Sim {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {
// The host of a peer's socket address, without the port: connections of one host count
// together.
std::string HostOf(const std::string& peer) {
    tcp::endpoint endpoint;
    if (peer.size() > endpoint.capacity()) return {};
    std::memcpy(endpoint.data(), peer.data(), peer.size());
    try {
        endpoint.resize(peer.size());
        return endpoint.address().to_string();
    } catch (const std::exception&) {
        return {};
    }
}

// Buffers gathered into one send at most, up to three per answer (well below any system's
// limit on buffers per send).
constexpr std::size_t kMaxBuffersPerWrite = 128;
}  // namespace

// One connection, served by its own thread from Serve to its end. Other threads only read
// its counters and ask it to close.
class AmsServer::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(AmsServer& server, AcceptedConnection accepted, ConnectionId id, bool secure)
        : server_(server),
          socket_(accepted.socket, kSweepPeriod),
          host_(HostOf(accepted.peer)),
          id_(id),
          secure_(secure),
          greeting_(secure) {
        lastRequest_ = Clock::now().time_since_epoch().count();
    }

    void Serve() {
        if (!secure_ || Greet()) {
            while (!closeRequested_ && Step()) {
            }
        }
        Finish();
    }

    // From any thread: the connection's thread ends it within a moment.
    void RequestClose() {
        closeRequested_ = true;
        socket_.Interrupt();
    }
    bool Closing() const { return closeRequested_; }
    ConnectionId Id() const { return id_; }
    const std::string& Host() const { return host_; }
    // A request of it was answered (or refused): the client does more than hold a slot.
    bool Asked() const { return asked_; }
    // A secure connection still in its handshake or connect message.
    bool Greeting() const { return greeting_; }

    // From the ticker: a notification frame goes out now, behind what is queued already. A
    // client that does not take them misses frames rather than growing the queue.
    void Push(std::vector<std::uint8_t> frame) {
        std::lock_guard lock(sendMutex_);
        if (closeRequested_ || pendingBytes_ + frame.size() > kMaxPendingOutput) return;
        const auto now = Clock::now();
        Outgoing out;
        out.due = now;
        out.bytes = AnswerBytes(std::move(frame));
        pendingBytes_ += out.Size();
        server_.outputHeld_ += out.Size();
        outgoing_.push_back(std::move(out));
        if (!SendDue(now)) RequestClose();
    }

    // Since its last complete request; for a connection that sent none, since it came.
    Clock::duration IdleFor(Clock::time_point now) const {
        return now.time_since_epoch() - Clock::duration(lastRequest_.load());
    }
    std::size_t QueuedOutput() const { return pendingBytes_; }

  private:
    // An answer goes out as its frame head, its ADS data and a read's data, gathered into the
    // send, so that a 40 kB read's data is not copied once more behind a head. A spoilt
    // answer is all in `bytes` (no head).
    struct Outgoing {
        Clock::time_point due;
        std::size_t headSize = 0;
        AmsFrameHead head{};
        AnswerBytes bytes;
        std::shared_ptr<const std::vector<std::uint8_t>> readData;  // after `bytes`
        bool closeAfter = false;

        std::size_t Size() const {
            return headSize + bytes.size() + (readData ? readData->size() : 0);
        }
    };

    // One turn: answers that are due go out, then the thread waits for a request, for the
    // next due time or for the client to take its answers. False once the connection ends.
    bool Step() {
        const auto now = receivedAt_ ? *std::exchange(receivedAt_, std::nullopt) : Clock::now();
        bool empty = true;
        bool due = false;
        std::chrono::milliseconds untilDue{};
        {
            std::lock_guard lock(sendMutex_);
            if (Expired(now) || !SendDue(now)) return false;
            empty = outgoing_.empty();
            if (!empty) {
                due = outgoing_.front().due <= now;
                untilDue =
                    std::chrono::ceil<std::chrono::milliseconds>(outgoing_.front().due - now);
            }
        }
        if (waiting_ > 0) {
            return Resume(empty || due ? kSweepPeriod : std::min(untilDue, kSweepPeriod));
        }
        if (empty) return ReceiveOnce();
        if (tls_ && tls_->HasBuffered()) return ReceiveOnce();
        const auto ready = socket_.Wait(due, due ? kSweepPeriod : std::min(untilDue, kSweepPeriod));
        return !ready.readable || ReceiveOnce();
    }

    bool ReceiveOnce() {
        const auto received = tls_ ? tls_->Receive(buffer_) : socket_.Receive(buffer_);
        if (!received) return false;
        return *received == 0 || Received(*received);
    }

    // Received bytes that found no room in the input budget wait for it (the client's next
    // ones stay in the socket meanwhile), at most until the frame time-out ends the connection.
    bool Resume(std::chrono::milliseconds limit) {
        const std::size_t counted = Counted(parser_.HeldAfter(waiting_));
        if (!server_.AwaitInputRoom(counted - std::min(counted, charged_), limit)) return true;
        return Received(std::exchange(waiting_, 0));
    }

    // The TLS handshake and the connect message, within the handshake time-out; true when
    // AMS may follow. Counted among the connections in their handshake until it ends.
    bool Greet() {
        struct Counted {
            std::atomic<std::size_t>& count;
            std::atomic<bool>& greeting;
            ~Counted() {
                greeting = false;
                --count;
            }
        } counted{server_.handshaking_, greeting_};
        const auto deadline = Clock::now() + server_.config_.handshakeTimeout;
        tls_ = server_.tls_->Accept(socket_, deadline);
        if (!tls_) return false;
        const auto request = ReceiveGreeting(deadline);
        if (!request) return false;
        const TlsConnectInfo answer = AnswerGreeting(*request, server_.config_, *tls_,
                                                     server_.tls_->SharedCa(), *server_.routes_);
        const auto bytes = Motion::Ads::EncodeTlsConnectInfo(answer);
        if (!bytes) return false;
        const ConstBytes parts[] = {bytes->View()};
        const auto sent = tls_->SendSome(parts);
        return sent && answer.error == 0 &&
               (answer.flags & Motion::Ads::TlsConnectFlag::AmsAllowed);
    }

    // The client's connect message; nothing when it is malformed or late.
    std::optional<TlsConnectInfo> ReceiveGreeting(Clock::time_point deadline) {
        std::vector<std::uint8_t> message;
        std::size_t wanted = 2;
        while (message.size() < wanted) {
            if (Clock::now() >= deadline || closeRequested_) return std::nullopt;
            // No byte beyond the message: AMS frames may follow it at once.
            std::array<std::uint8_t, Motion::Ads::kTlsConnectInfoMaxSize> chunk{};
            const auto got = tls_->Receive(std::span(chunk).first(wanted - message.size()));
            if (!got) return std::nullopt;
            message.insert(message.end(), chunk.begin(),
                           chunk.begin() + static_cast<std::ptrdiff_t>(*got));
            if (message.size() == 2) {
                const auto length = Motion::Ads::TlsConnectInfoLength(message);
                if (!length) return std::nullopt;
                wanted = *length;
            }
        }
        return Motion::Ads::DecodeTlsConnectInfo(message);
    }

    // Idle, a request begun and not finished, or an answer the client does not take, each
    // for longer than the configuration allows.
    bool Expired(Clock::time_point now) const {
        const ControllerConfig& config = server_.config_;
        if (IdleFor(now) > config.idleTimeout) return true;
        if (frameBegun_ && now - *frameBegun_ > config.frameTimeout) return true;
        return writeBegun_ && now - *writeBegun_ > config.writeTimeout;
    }

    // The first `count` bytes of buffer_ came.
    bool Received(std::size_t count) {
        // One clock read for what arrived together: the answers' due times, the idle and
        // the frame time-outs, and the next turn, which sends the answers.
        const auto now = Clock::now();
        if (!HoldInput(parser_.HeldAfter(count))) {
            waiting_ = count;
            if (!frameBegun_) frameBegun_ = now;
            return true;
        }
        parser_.Append(std::span(buffer_.data(), count));
        bool complete = false;
        while (auto request = parser_.Next()) {
            complete = true;
            if (!Answer(*request, now)) return false;
        }
        parser_.DropTaken();
        if (parser_.Broken() || !HoldInput(parser_.Held())) return false;
        // Read elsewhere only to choose a connection to close for a newcomer: no ordering
        // needed.
        if (complete) {
            lastRequest_.store(now.time_since_epoch().count(), std::memory_order_relaxed);
            asked_.store(true, std::memory_order_relaxed);
        }
        receivedAt_ = now;
        if (parser_.Buffered() == 0) {
            frameBegun_.reset();
        } else if (complete || !frameBegun_) {
            frameBegun_ = now;
        }
        server_.EnforceOutputBudget();
        return true;
    }

    static std::size_t Counted(std::size_t held) {
        return held > kUncountedInput ? held - kUncountedInput : 0;
    }

    // Charges what the parser holds (or will hold) beyond the uncounted part; false when the
    // budget has no room for it.
    bool HoldInput(std::size_t held) {
        const std::size_t counted = Counted(held);
        if (counted == charged_) return true;  // mostly: nothing counted before or after
        if (counted > charged_ && !server_.ChargeInput(counted - charged_)) return false;
        if (counted < charged_) server_.ReleaseInput(charged_ - counted);
        charged_ = counted;
        return true;
    }

    // False when the connection is to end instead.
    bool Answer(const AmsRequest& request, Clock::time_point received) {
        if (server_.admit_ && !server_.admit_(request.header.sourceNetId)) return false;
        // Held from the request to its answer's place in the queue: a notification the
        // request registers is pushed behind its answer, never before it.
        std::lock_guard lock(sendMutex_);
        Sim::Answer answer = server_.core_.Handle(request, id_);
        if (!answer.send || server_.stalled_) return true;
        const auto misbehaviour = server_.TakeMisbehaviour(answer);
        Outgoing out;
        out.due = received + std::chrono::milliseconds(server_.delayMs_.load());
        if (!misbehaviour) {
            out.head = EncodeAmsFrameHead(answer.header, answer.Size());
            out.headSize = out.head.size();
            out.bytes = std::move(answer.payload);
            out.readData = std::move(answer.readData);
        } else {
            answer.JoinReadData();
            switch (*misbehaviour) {
                case Misbehaviour::MalformedFrame:
                    out.bytes.Resize(kAmsTcpHeaderSize + 8);
                    PutLe<std::uint32_t>(out.bytes.Bytes(), 2, 8);
                    break;
                case Misbehaviour::HugeLength:
                    out.bytes.Resize(kAmsTcpHeaderSize);
                    PutLe<std::uint32_t>(out.bytes.Bytes(), 2, 1u << 30);
                    out.closeAfter = true;
                    break;
                case Misbehaviour::WrongInvokeId:
                    answer.header.invokeId += 0x40000000u;
                    out.bytes = AnswerBytes(EncodeAmsFrame(answer.header, answer.payload.Bytes()));
                    break;
                case Misbehaviour::WrongSender:
                    answer.header.sourceNetId[3] =
                        static_cast<std::uint8_t>(answer.header.sourceNetId[3] + 1);
                    out.bytes = AnswerBytes(EncodeAmsFrame(answer.header, answer.payload.Bytes()));
                    break;
                case Misbehaviour::ShortData: {
                    // The head still announces every byte; only half of them follow.
                    constexpr std::size_t kHead = 8;
                    const std::size_t data = answer.payload.size() - kHead;
                    answer.payload.Resize(kHead + data / 2);
                    out.bytes = AnswerBytes(EncodeAmsFrame(answer.header, answer.payload.Bytes()));
                    break;
                }
                case Misbehaviour::DropConnection:
                    return false;
            }
        }
        if (pendingBytes_ + out.Size() > kMaxPendingOutput) return false;
        pendingBytes_ += out.Size();
        server_.outputHeld_ += out.Size();
        outgoing_.push_back(std::move(out));
        return true;
    }

    // Sends every answer already due, as far as the socket takes them: a client with several
    // requests in flight then takes several answers per read. False on a failed send and
    // after an answer that ends the connection.
    bool SendDue(Clock::time_point now) {
        while (!outgoing_.empty() && outgoing_.front().due <= now) {
            buffers_.clear();
            std::size_t answers = 0;
            std::size_t skip = sentOfFront_;
            for (const Outgoing& out : outgoing_) {
                if (out.due > now || buffers_.size() + 3 > kMaxBuffersPerWrite) break;
                AddBuffer(ConstBytes(out.head.data(), out.headSize), skip);
                AddBuffer(out.bytes.Bytes(), skip);
                if (out.readData) AddBuffer(*out.readData, skip);
                ++answers;
                if (out.closeAfter) break;
            }
            const auto sent = tls_ ? tls_->SendSome(buffers_) : socket_.SendSome(buffers_);
            if (!sent) return false;
            if (!Consume(*sent, answers)) return false;
            if (*sent == 0 || (!outgoing_.empty() && sentOfFront_ > 0)) {
                // The client does not take its answers as fast as they come.
                if (!writeBegun_) writeBegun_ = now;
                return true;
            }
        }
        writeBegun_.reset();
        return true;
    }

    // Adds `bytes` to the send, less what of them went out in an earlier send.
    void AddBuffer(ConstBytes bytes, std::size_t& skip) {
        const std::size_t skipped = std::min(skip, bytes.size());
        skip -= skipped;
        if (bytes.size() > skipped) buffers_.push_back(bytes.subspan(skipped));
    }

    // Drops the answers that `sent` bytes completed; false after one that ends the
    // connection.
    bool Consume(std::size_t sent, std::size_t answers) {
        std::size_t done = sentOfFront_ + sent;
        for (std::size_t i = 0; i < answers && done >= outgoing_.front().Size(); ++i) {
            const Outgoing& out = outgoing_.front();
            done -= out.Size();
            pendingBytes_ -= out.Size();
            server_.outputHeld_ -= out.Size();
            const bool closeAfter = out.closeAfter;
            outgoing_.pop_front();
            if (closeAfter) return false;
        }
        sentOfFront_ = done;
        return true;
    }

    void Finish() {
        socket_.Interrupt();
        std::lock_guard lock(sendMutex_);
        closeRequested_ = true;
        server_.outputHeld_ -= pendingBytes_;
        pendingBytes_ = 0;
        outgoing_.clear();
        server_.ReleaseInput(std::exchange(charged_, 0));
        server_.core_.ConnectionClosed(id_);
        server_.Forget(shared_from_this());
    }

    AmsServer& server_;
    BlockingSocket socket_;
    const std::string host_;
    const ConnectionId id_;
    const bool secure_;
    std::unique_ptr<TlsStream> tls_;  // once the handshake is done
    std::atomic<bool> closeRequested_{false};
    std::array<std::uint8_t, 64 * 1024> buffer_{};
    RequestParser parser_;
    // Guards outgoing_ and what sending changes (sentOfFront_, buffers_, writeBegun_): the
    // ticker pushes notifications from its own thread. Taken before the controller's lock.
    std::mutex sendMutex_;
    std::deque<Outgoing> outgoing_;
    std::size_t sentOfFront_ = 0;  // bytes of the first answer already sent
    std::vector<ConstBytes> buffers_;
    // Read by other threads for the budget and the eviction.
    std::atomic<std::size_t> pendingBytes_{0};
    std::size_t charged_ = 0;  // of the input budget
    std::size_t waiting_ = 0;  // bytes at the start of buffer_ waiting for room in it
    std::atomic<Clock::rep> lastRequest_{0};
    std::atomic<bool> asked_{false};
    std::atomic<bool> greeting_;
    // When the bytes just received came, for the turn that sends their answers.
    std::optional<Clock::time_point> receivedAt_;
    std::optional<Clock::time_point> frameBegun_;
    std::optional<Clock::time_point> writeBegun_;
};

AmsServer::AmsServer(ControllerCore& core, const ControllerConfig& config)
    : core_(core), config_(config), acceptor_(io_), secureAcceptor_(io_) {}

AmsServer::~AmsServer() {
    Stop();
}

tcp::acceptor AmsServer::OpenAcceptor(const std::string& host, std::uint16_t port) {
    asio::error_code error;
    const auto address = asio::ip::make_address(host, error);
    if (error) throw std::runtime_error("bad listen address " + host);
    const tcp::endpoint endpoint(address, port);
    tcp::acceptor acceptor(io_);
    acceptor.open(endpoint.protocol(), error);
    if (!error) SetCloseOnExec(acceptor.native_handle());
    if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    // A connection that goes between the wait and the accept must not block the accept.
    if (!error) acceptor.non_blocking(true, error);
    if (error) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                                 error.message());
    }
    return acceptor;
}

void AmsServer::Listen(std::uint16_t port, std::uint16_t securePort) {
    tcp::acceptor acceptor = OpenAcceptor(config_.listenHost, port);
    if (config_.secureEnabled) {
        secureAcceptor_ = OpenAcceptor(config_.secureHost, securePort);
        securePort_ = secureAcceptor_.local_endpoint().port();
    }
    port_ = acceptor.local_endpoint().port();
    acceptor_ = std::move(acceptor);
    accepting_ = true;
    acceptThread_ = std::thread([this] { AcceptLoop(acceptor_, false); });
    if (config_.secureEnabled) {
        secureAcceptThread_ = std::thread([this] { AcceptLoop(secureAcceptor_, true); });
    }
}

void AmsServer::Start() {
    std::lock_guard lock(lifecycle_);
    if (running_) return;
    BoundAllocator();
    if (config_.secureEnabled && !tls_) tls_ = std::make_unique<TlsServer>(config_);
    Listen(config_.listenPort, config_.securePort);
    running_ = true;
}

void AmsServer::Stop() {
    std::lock_guard lock(lifecycle_);
    if (!running_) return;
    CloseAll();
    running_ = false;
}

void AmsServer::AcceptLoop(tcp::acceptor& acceptor, bool secure) {
    const auto listener = static_cast<NativeSocket>(acceptor.native_handle());
    while (accepting_) {
        Reap();
        if (const auto accepted = AcceptWithin(listener, kSweepPeriod)) Admit(*accepted, secure);
    }
}

void AmsServer::Admit(AcceptedConnection accepted, bool secure) {
    std::lock_guard lock(sessionsMutex_);
    if (secure && handshaking_ >= config_.maxHandshakes && !CloseLongestGreeting()) {
        const BlockingSocket refused(accepted.socket, kSweepPeriod);  // closes it
        return;
    }
    const auto live = [this] {
        return std::count_if(sessions_.begin(), sessions_.end(),
                             [](const auto& session) { return !session->Closing(); });
    };
    if (static_cast<std::size_t>(live()) >= kMaxConnections) EvictLeastUseful();
    auto session = std::make_shared<Session>(*this, std::move(accepted), nextConnection_++, secure);
    if (static_cast<std::size_t>(live()) >= kMaxConnections) return;  // closes it
    if (secure) ++handshaking_;
    workers_.reserve(workers_.size() + 1);
    sessions_.insert(session);
    // Counted before its thread starts: a client may be served before this thread goes on.
    connectionCount_ = sessions_.size();
    // Out of threads, the newcomer is closed and every other connection goes on.
    try {
        workers_.push_back({session, std::thread([session] { session->Serve(); })});
    } catch (const std::system_error&) {
        sessions_.erase(session);
        connectionCount_ = sessions_.size();
        if (secure) --handshaking_;
    }
}

// With sessionsMutex_ held. At the cap on handshakes the connection longest in its handshake
// makes room for a newcomer, so that a crowd that stalls its handshakes cannot keep a client
// out; false when every one of them is being closed already (their threads end within a
// moment), so that at most the cap are in their handshake besides those.
bool AmsServer::CloseLongestGreeting() {
    const auto now = Clock::now();
    std::shared_ptr<Session> longest;
    for (const auto& session : sessions_) {
        if (session->Closing() || !session->Greeting()) continue;
        if (!longest || session->IdleFor(now) > longest->IdleFor(now)) longest = session;
    }
    if (!longest) return false;
    longest->RequestClose();
    return true;
}

// With sessionsMutex_ held. A connection that has asked nothing goes first, but only once it
// has had the time to ask or when many of them crowd the table: newcomers that come together
// do not push each other out before they could ask. Else the connection of the address with
// the most connections whose last request is the oldest goes. A crowd that sends nothing thus
// never costs a client that asks, as the library's supervisor does every second, its place.
void AmsServer::EvictLeastUseful() {
    const auto now = Clock::now();
    std::unordered_map<std::string, std::size_t> perAddress;
    std::size_t silent = 0;
    std::shared_ptr<Session> oldestSilent;
    for (const auto& session : sessions_) {
        if (session->Closing()) continue;
        ++perAddress[session->Host()];
        if (session->Asked()) continue;
        ++silent;
        if (!oldestSilent || session->IdleFor(now) > oldestSilent->IdleFor(now)) {
            oldestSilent = session;
        }
    }
    if (oldestSilent &&
        (oldestSilent->IdleFor(now) >= kNewcomerGrace || silent >= kMaxSilentNewcomers)) {
        oldestSilent->RequestClose();
        return;
    }
    const auto rank = [&](const Session& session) {
        return std::pair(perAddress[session.Host()], session.IdleFor(now));
    };
    std::shared_ptr<Session> least;
    for (const auto& session : sessions_) {
        if (session->Closing() || !session->Asked()) continue;
        if (!least || rank(*session) > rank(*least)) least = session;
    }
    if (least) least->RequestClose();
}

// Over the budget, the connection that holds the most of it goes: the one that does not read
// its answers, not the client that asked last.
void AmsServer::EnforceOutputBudget() {
    if (outputHeld_ <= kMaxQueuedOutput) return;
    std::lock_guard lock(sessionsMutex_);
    // What a connection already asked to close still holds goes with it.
    std::size_t held = 0;
    for (const auto& session : sessions_) {
        if (!session->Closing()) held += session->QueuedOutput();
    }
    while (held > kMaxQueuedOutput) {
        std::shared_ptr<Session> found;
        for (const auto& session : sessions_) {
            if (session->Closing()) continue;
            if (!found || session->QueuedOutput() > found->QueuedOutput()) found = session;
        }
        if (!found) return;
        held -= std::min(held, found->QueuedOutput());
        found->RequestClose();
    }
}

void AmsServer::ReleaseInput(std::size_t bytes) {
    if (bytes == 0) return;
    inputHeld_ -= bytes;
    // One waiter: what one connection gives back is about what one other one needs, and the
    // others look again within their sweep anyway.
    inputFreed_.notify_one();
}

bool AmsServer::AwaitInputRoom(std::size_t bytes, std::chrono::milliseconds limit) {
    const auto room = [&] {
        return inputHeld_.load(std::memory_order_relaxed) + bytes <= kMaxBufferedInput;
    };
    std::unique_lock lock(inputMutex_);
    return inputFreed_.wait_for(lock, limit, room);
}

bool AmsServer::ChargeInput(std::size_t bytes) {
    std::size_t held = inputHeld_.load(std::memory_order_relaxed);
    do {
        if (bytes > kMaxBufferedInput - std::min(held, kMaxBufferedInput)) return false;
    } while (!inputHeld_.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
    return true;
}

void AmsServer::CloseAll() {
    accepting_ = false;
    if (acceptThread_.joinable()) acceptThread_.join();
    if (secureAcceptThread_.joinable()) secureAcceptThread_.join();
    asio::error_code ignored;
    acceptor_.close(ignored);
    secureAcceptor_.close(ignored);
    std::vector<Worker> workers;
    {
        std::lock_guard lock(sessionsMutex_);
        for (const auto& session : sessions_) session->RequestClose();
        workers.swap(workers_);
    }
    for (auto& worker : workers) worker.thread.join();
}

void AmsServer::Forget(const std::shared_ptr<Session>& session) {
    std::lock_guard lock(sessionsMutex_);
    sessions_.erase(session);
    connectionCount_ = sessions_.size();
}

void AmsServer::Reap() {
    std::vector<Worker> ended;
    {
        std::lock_guard lock(sessionsMutex_);
        const auto running = std::partition(
            workers_.begin(), workers_.end(),
            [this](const Worker& worker) { return sessions_.count(worker.session) != 0; });
        std::move(running, workers_.end(), std::back_inserter(ended));
        workers_.erase(running, workers_.end());
    }
    for (auto& worker : ended) worker.thread.join();
}

void AmsServer::GoOffline() {
    std::lock_guard lock(lifecycle_);
    if (!running_) return;
    CloseAll();
}

void AmsServer::GoOnline() {
    std::lock_guard lock(lifecycle_);
    if (!running_ || accepting_) return;
    Listen(port_, securePort_);
}

void AmsServer::MisbehaveOnce(Misbehaviour what) {
    std::lock_guard lock(misbehaviourMutex_);
    misbehaviour_ = what;
    misbehaving_.store(true, std::memory_order_release);
}

void AmsServer::Push(ConnectionId connection, std::vector<std::uint8_t> frame) {
    if (stalled_) return;
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(sessionsMutex_);
        for (const auto& candidate : sessions_) {
            if (candidate->Id() == connection) session = candidate;
        }
    }
    if (!session) return;
    session->Push(std::move(frame));
    notificationFrames_++;
}

std::optional<Misbehaviour> AmsServer::TakeMisbehaviour(const Answer& answer) {
    if (!misbehaving_.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(misbehaviourMutex_);
    if (!misbehaviour_) return std::nullopt;
    if (*misbehaviour_ == Misbehaviour::ShortData && !answer.carriesReadData) return std::nullopt;
    misbehaving_.store(false, std::memory_order_relaxed);
    return std::exchange(misbehaviour_, std::nullopt);
}

}  // namespace Orvane::Sim
