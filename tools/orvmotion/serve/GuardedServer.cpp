/*
 * Takes each accepted connection through admission to the table, an optional TLS session, a single
 * request, then release and close, all on a detached thread of its own. The connection table is
 * handed only a way to shut a socket down, while process_and_close_socket closes the descriptor.
 * StopAll builds on this: the shutdown makes blocked reads end, the threads finish, and the task
 * queue's wait for them can return.
 */
#include "GuardedServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace OrvTool::Serve {

namespace {

// A thread per task, and shutdown waits for all of them.
class ThreadPerTask : public httplib::TaskQueue {
  public:
    ThreadPerTask() : state_(std::make_shared<State>()) {}

    void enqueue(std::function<void()> fn) override {
        {
            // The task is counted before its thread exists, so a shutdown right after enqueue
            // already waits for it.
            std::lock_guard lock(state_->mutex);
            ++state_->running;
        }
        // The thread shares ownership of the state: the queue may be destroyed while the last
        // thread is still unlocking the mutex.
        std::thread([state = state_, fn = std::move(fn)] {
            fn();
            std::lock_guard lock(state->mutex);
            if (--state->running == 0) state->done.notify_all();
        }).detach();
    }

    void shutdown() override {
        std::unique_lock lock(state_->mutex);
        state_->done.wait(lock, [this] { return state_->running == 0; });
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        std::size_t running = 0;
    };
    std::shared_ptr<State> state_;
};

void ShutDownSocket(std::intptr_t socket) {
    ::shutdown(static_cast<int>(socket), SHUT_RDWR);
}

// Only SO_REUSEADDR (a restart may bind beside connections in TIME_WAIT): the library's
// default SO_REUSEPORT would let a second server listen on the same address.
void ListeningSocketOptions(socket_t socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

GuardedServer::GuardedServer(ConnectionLimits connections, StreamLimits stream,
                             std::shared_ptr<const TlsCredentials> tls)
    : stream_(stream), tls_(std::move(tls)), table_(connections, ShutDownSocket) {
    new_task_queue = [] { return new ThreadPerTask(); };
    set_socket_options(ListeningSocketOptions);
}

void GuardedServer::WidenBacklog() {
    ::listen(svr_sock_, 1024);
}

void GuardedServer::StopAll() {
    stop();
    table_.ShutDownAll();
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    std::string address;
    int port = 0;
    GuardedStream probe(sock, stream_, {});
    probe.get_remote_ip_and_port(address, port);
    const auto id = table_.Admit(sock, address, ConnectionTable::Clock::now());
    bool served = false;
    const std::unique_ptr<TlsSession> session = id && tls_ ? tls_->NewSession() : nullptr;
    // With credentials set but no session, nothing is served in clear: the socket is just closed,
    // as when the table gives no id.
    if (id && (session || !tls_)) {
        GuardedStream stream(
            sock, stream_, [this, id] { table_.HeadDone(*id); }, session.get());
        if (stream.Handshake()) {
            bool closed = false;
            served = process_request(stream, true, closed, nullptr);
            stream.Close();
        }
        if (stream.Overrun()) ++overruns_;
    }
    // Release comes before close: once closed, the descriptor number can go to a new connection,
    // which a stale table entry would then point at.
    if (id) table_.Release(*id);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace OrvTool::Serve
