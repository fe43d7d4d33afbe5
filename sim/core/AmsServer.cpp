#include "sim/core/AmsServer.h"

#include <array>
#include <deque>
#include <future>
#include <stdexcept>
#include <vector>

#include "sim/ByteOrder.h"
#include "sim/core/CloseOnExec.h"

namespace Orvane::Sim {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {
// Buffers gathered into one write at most, two per answer (well below any system's limit
// on buffers per send).
constexpr std::size_t kMaxBuffersPerWrite = 128;
}  // namespace

class AmsServer::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(AmsServer& server, tcp::socket socket, ConnectionId id)
        : server_(server),
          socket_(std::move(socket)),
          timer_(server.io_),
          id_(id),
          lastRequest_(Clock::now()) {}

    void Begin() { Read(); }

    void Close() {
        if (closed_) return;
        closed_ = true;
        asio::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        timer_.cancel();
        outgoing_.clear();
        server_.outputHeld_ -= pendingBytes_;
        server_.inputHeld_ -= parser_.Buffered();
        pendingBytes_ = 0;
        server_.core_.ConnectionClosed(id_);
        server_.Forget(shared_from_this());
    }

    // Idle, a request begun and not finished, or an answer the client does not take, each
    // for longer than the configuration allows.
    bool Expired(Clock::time_point now, const ControllerConfig& config) const {
        if (now - lastRequest_ > config.idleTimeout) return true;
        if (frameBegun_ && now - *frameBegun_ > config.frameTimeout) return true;
        return writeBegun_ && now - *writeBegun_ > config.writeTimeout;
    }
    Clock::duration IdleFor(Clock::time_point now) const { return now - lastRequest_; }
    std::size_t QueuedOutput() const { return pendingBytes_; }
    std::size_t BufferedInput() const { return parser_.Buffered(); }

  private:
    // An answer goes out as its frame head and its ADS data, gathered into the write, so
    // that a 40 kB read's data is not copied once more behind a head. A spoilt answer is
    // all in `bytes` (no head).
    struct Outgoing {
        Clock::time_point due;
        std::size_t headSize = 0;
        AmsFrameHead head{};
        std::vector<std::uint8_t> bytes;
        bool closeAfter = false;

        std::size_t Size() const { return headSize + bytes.size(); }
    };

    void Read() {
        auto self = shared_from_this();
        socket_.async_read_some(asio::buffer(buffer_),
                                [self](asio::error_code error, std::size_t received) {
                                    if (self->closed_) return;
                                    if (error) {
                                        self->Close();
                                        return;
                                    }
                                    self->Received(std::span(self->buffer_.data(), received));
                                    if (self->closed_) return;
                                    self->Read();
                                });
    }

    void Received(std::span<const std::uint8_t> bytes) {
        // One clock read for what arrived together: the answers' due times, the idle and
        // the frame time-outs.
        const auto now = Clock::now();
        const std::size_t bufferedBefore = parser_.Buffered();
        parser_.Append(bytes);
        server_.inputHeld_ += parser_.Buffered();
        server_.inputHeld_ -= bufferedBefore;
        bool complete = false;
        while (auto request = parser_.Next()) {
            complete = true;
            Answer(*request, now);
            if (closed_) return;
        }
        if (parser_.Broken()) {
            Close();
            return;
        }
        if (complete) lastRequest_ = now;
        if (parser_.Buffered() == 0) {
            frameBegun_.reset();
        } else if (complete || !frameBegun_) {
            frameBegun_ = now;
        }
        server_.EnforceBudgets();
    }

    void Answer(const AmsRequest& request, Clock::time_point received) {
        if (server_.admit_ && !server_.admit_(request.header.sourceNetId)) {
            Close();
            return;
        }
        Sim::Answer answer = server_.core_.Handle(request, id_);
        if (!answer.send || server_.stalled_) return;
        const auto misbehaviour = server_.TakeMisbehaviour(answer);
        Outgoing out;
        out.due = received + std::chrono::milliseconds(server_.delayMs_.load());
        if (!misbehaviour) {
            out.head = EncodeAmsFrameHead(answer.header, answer.payload.size());
            out.headSize = out.head.size();
            out.bytes = std::move(answer.payload);
        } else {
            switch (*misbehaviour) {
                case Misbehaviour::MalformedFrame:
                    out.bytes.assign(kAmsTcpHeaderSize + 8, 0);
                    PutLe<std::uint32_t>(out.bytes, 2, 8);
                    break;
                case Misbehaviour::HugeLength:
                    out.bytes.assign(kAmsTcpHeaderSize, 0);
                    PutLe<std::uint32_t>(out.bytes, 2, 1u << 30);
                    out.closeAfter = true;
                    break;
                case Misbehaviour::WrongInvokeId:
                    answer.header.invokeId += 0x40000000u;
                    out.bytes = EncodeAmsFrame(answer.header, answer.payload);
                    break;
                case Misbehaviour::WrongSender:
                    answer.header.sourceNetId[3] =
                        static_cast<std::uint8_t>(answer.header.sourceNetId[3] + 1);
                    out.bytes = EncodeAmsFrame(answer.header, answer.payload);
                    break;
                case Misbehaviour::ShortData: {
                    // The head still announces every byte; only half of them follow.
                    constexpr std::size_t kHead = 8;
                    const std::size_t data = answer.payload.size() - kHead;
                    answer.payload.resize(kHead + data / 2);
                    out.bytes = EncodeAmsFrame(answer.header, answer.payload);
                    break;
                }
                case Misbehaviour::DropConnection:
                    Close();
                    return;
            }
        }
        pendingBytes_ += out.Size();
        server_.outputHeld_ += out.Size();
        if (pendingBytes_ > kMaxPendingOutput) {
            Close();
            return;
        }
        outgoing_.push_back(std::move(out));
        Pump(received);
        server_.EnforceBudgets();
    }

    // `now`: the time of the call, as far as the answers' due times go.
    void Pump(Clock::time_point now) {
        if (closed_ || writing_ || waiting_ || outgoing_.empty()) return;
        auto self = shared_from_this();
        if (outgoing_.front().due > now) {
            waiting_ = true;
            timer_.expires_at(outgoing_.front().due);
            timer_.async_wait([self](asio::error_code) {
                self->waiting_ = false;
                self->Pump(Clock::now());
            });
            return;
        }
        // Every answer already due goes out in one write: a client with several requests in
        // flight then takes several answers per read. The heads live in the queue's
        // elements, which stay in place while more are added; the list of buffers is kept
        // for the next write and untouched while this one runs.
        writeBuffers_.clear();
        std::size_t answers = 0;
        for (const Outgoing& out : outgoing_) {
            if (out.due > now || writeBuffers_.size() + 2 > kMaxBuffersPerWrite) break;
            if (out.headSize > 0) {
                writeBuffers_.push_back(asio::buffer(out.head.data(), out.headSize));
            }
            writeBuffers_.push_back(asio::buffer(out.bytes));
            ++answers;
            if (out.closeAfter) break;
        }
        writing_ = true;
        writeBegun_ = now;
        asio::async_write(socket_, std::span<const asio::const_buffer>(writeBuffers_),
                          [self, count = answers](asio::error_code error, std::size_t) {
                              self->Written(error, count);
                          });
    }

    void Written(asio::error_code error, std::size_t count) {
        writing_ = false;
        writeBegun_.reset();
        if (closed_) return;
        if (error) {
            Close();
            return;
        }
        bool closeAfter = false;
        for (std::size_t i = 0; i < count; ++i) {
            closeAfter = outgoing_.front().closeAfter;
            pendingBytes_ -= outgoing_.front().Size();
            server_.outputHeld_ -= outgoing_.front().Size();
            outgoing_.pop_front();
        }
        if (closeAfter) {
            Close();
            return;
        }
        Pump(Clock::now());
    }

    AmsServer& server_;
    tcp::socket socket_;
    asio::steady_timer timer_;
    const ConnectionId id_;
    std::array<std::uint8_t, 64 * 1024> buffer_{};
    RequestParser parser_;
    std::deque<Outgoing> outgoing_;
    std::vector<asio::const_buffer> writeBuffers_;
    std::size_t pendingBytes_ = 0;
    Clock::time_point lastRequest_;
    std::optional<Clock::time_point> frameBegun_;
    std::optional<Clock::time_point> writeBegun_;
    bool writing_ = false;
    bool waiting_ = false;
    bool closed_ = false;
};

AmsServer::AmsServer(ControllerCore& core, const ControllerConfig& config)
    : core_(core), config_(config), acceptor_(io_), sweepTimer_(io_) {}

AmsServer::~AmsServer() {
    Stop();
}

void AmsServer::Listen(std::uint16_t port) {
    asio::error_code error;
    const auto address = asio::ip::make_address(config_.listenHost, error);
    if (error) throw std::runtime_error("bad listen address " + config_.listenHost);
    const tcp::endpoint endpoint(address, port);
    tcp::acceptor acceptor(io_);
    acceptor.open(endpoint.protocol(), error);
    if (!error) SetCloseOnExec(acceptor.native_handle());
    if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        throw std::runtime_error("cannot listen on " + config_.listenHost + ":" +
                                 std::to_string(port) + ": " + error.message());
    }
    port_ = acceptor.local_endpoint().port();
    acceptor_ = std::move(acceptor);
    Accept();
}

void AmsServer::Start() {
    std::lock_guard lock(lifecycle_);
    if (running_) return;
    io_.restart();
    Listen(config_.listenPort);
    running_ = true;
    work_.emplace(io_.get_executor());
    sweeping_ = true;
    Sweep();
    thread_ = std::thread([this] { io_.run(); });
}

void AmsServer::Stop() {
    std::lock_guard lock(lifecycle_);
    if (!running_) return;
    RunOnIoThread([this] {
        CloseAll();
        // A sweep already due runs after the cancel: the flag keeps it from re-arming, so
        // the io thread runs out of work and ends.
        sweeping_ = false;
        sweepTimer_.cancel();
        // The io thread ends once the aborted operations have run, so a connection accepted
        // but not yet handed over is closed too.
        work_.reset();
    });
    thread_.join();
    running_ = false;
}

void AmsServer::Accept() {
    acceptor_.async_accept([this](asio::error_code error, tcp::socket socket) {
        if (!acceptor_.is_open()) {
            asio::error_code ignored;
            socket.close(ignored);
            return;
        }
        if (error) {
            if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
            Accept();
            return;
        }
        if (sessions_.size() >= kMaxConnections) EvictLongestIdle();
        if (sessions_.size() >= kMaxConnections) {
            asio::error_code ignored;
            socket.close(ignored);
        } else {
            SetCloseOnExec(socket.native_handle());
            asio::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            auto session = std::make_shared<Session>(*this, std::move(socket), nextConnection_++);
            sessions_.insert(session);
            connectionCount_ = sessions_.size();
            session->Begin();
        }
        Accept();
    });
}

void AmsServer::Sweep() {
    sweepTimer_.expires_after(kSweepPeriod);
    sweepTimer_.async_wait([this](asio::error_code error) {
        if (error || !sweeping_) return;
        const auto now = Clock::now();
        std::vector<std::shared_ptr<Session>> expired;
        for (const auto& session : sessions_) {
            if (session->Expired(now, config_)) expired.push_back(session);
        }
        for (const auto& session : expired) session->Close();
        Sweep();
    });
}

void AmsServer::EvictLongestIdle() {
    const auto now = Clock::now();
    std::shared_ptr<Session> longest;
    for (const auto& session : sessions_) {
        if (!longest || session->IdleFor(now) > longest->IdleFor(now)) longest = session;
    }
    if (longest && longest->IdleFor(now) >= kEvictableIdle) longest->Close();
}

// Over a budget, the connection that holds the most of it goes: the one that does not read
// its answers or does not finish its requests, not the client that asked last.
void AmsServer::EnforceBudgets() {
    const auto largest = [this](auto held) {
        std::shared_ptr<Session> found;
        for (const auto& session : sessions_) {
            if (!found || held(*session) > held(*found)) found = session;
        }
        return found;
    };
    while (outputHeld_ > kMaxQueuedOutput && !sessions_.empty()) {
        largest([](const Session& session) { return session.QueuedOutput(); })->Close();
    }
    while (inputHeld_ > kMaxBufferedInput && !sessions_.empty()) {
        largest([](const Session& session) { return session.BufferedInput(); })->Close();
    }
}

void AmsServer::CloseAll() {
    asio::error_code ignored;
    acceptor_.close(ignored);
    auto sessions = sessions_;  // each Close forgets its session
    for (const auto& session : sessions) session->Close();
}

void AmsServer::Forget(const std::shared_ptr<Session>& session) {
    sessions_.erase(session);
    connectionCount_ = sessions_.size();
}

void AmsServer::RunOnIoThread(const std::function<void()>& action) {
    if (io_.get_executor().running_in_this_thread()) {
        action();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    asio::post(io_, [&] {
        try {
            action();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    finished.get();
}

void AmsServer::GoOffline() {
    std::lock_guard lock(lifecycle_);
    if (!running_) return;
    RunOnIoThread([this] { CloseAll(); });
}

void AmsServer::GoOnline() {
    std::lock_guard lock(lifecycle_);
    if (!running_) return;
    RunOnIoThread([this] {
        if (!acceptor_.is_open()) Listen(port_);
    });
}

void AmsServer::MisbehaveOnce(Misbehaviour what) {
    std::lock_guard lock(misbehaviourMutex_);
    misbehaviour_ = what;
    misbehaving_.store(true, std::memory_order_release);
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
