/*
 * Forwards loopback connections to a target port through one queue per direction, so chunks wait
 * side by side and the delay does not limit throughput to one chunk at a time. The accept thread
 * makes a Link of each client: a second socket to the target and two Pipes, four threads in all.
 * In a Pipe the reader stamps and queues chunks, and the writer sends them when due. Links are
 * kept until the destructor, which ends the accept thread before it closes and joins them.
 */
#pragma once

// A loopback TCP proxy that holds every chunk of bytes for a fixed delay before passing it
// on, in both directions: a slow network without root or traffic control. A delay of d per
// direction adds 2d to each round trip (as a delay on the loopback interface would).

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace OrvBench {

class DelayProxy {
  public:
    DelayProxy(std::uint16_t targetPort, std::chrono::milliseconds delay)
        : targetPort_(targetPort),
          delay_(delay),
          acceptor_(io_, Tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        // Started in the body, when the mutex and the list declared after the thread are already
        // constructed; Accept uses both.
        acceptThread_ = std::thread([this] { Accept(); });
    }
    ~DelayProxy() {
        // A blocking accept does not return when its socket is closed: a last connection
        // of our own ends it.
        stopping_.store(true);
        asio::error_code ignored;
        Tcp::socket wake(io_);
        // Accept sees the flag on this connection and returns without making a Link of it.
        wake.connect({asio::ip::make_address("127.0.0.1"), Port()}, ignored);
        acceptThread_.join();
        acceptor_.close(ignored);
        std::lock_guard lock(mutex_);
        // Every link is shut down before the first join, so their threads wind down together. A
        // writer asleep on a chunk still waits out its due time, so this can take about one delay.
        for (auto& link : links_) link->Close();
        for (auto& link : links_) link->Join();
    }
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    // The system chose the port, as the acceptor was bound to port 0; clients connect here instead
    // of to the target.
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

  private:
    using Tcp = asio::ip::tcp;
    using Clock = std::chrono::steady_clock;

    // One direction of one connection: a reader that stamps each chunk and a writer that
    // sends it once its delay has passed.
    class Pipe {
      public:
        Pipe(Tcp::socket& from, Tcp::socket& to, std::chrono::milliseconds delay)
            : from_(from), to_(to), delay_(delay) {
            reader_ = std::thread([this] { Read(); });
            writer_ = std::thread([this] { Write(); });
        }
        // Must run before destruction, since destroying a std::thread that is still joinable ends
        // the process.
        void Join() {
            reader_.join();
            writer_.join();
        }

      private:
        struct Chunk {
            Clock::time_point due;
            std::vector<std::uint8_t> bytes;
        };

        void Read() {
            std::vector<std::uint8_t> buffer(64 * 1024);
            asio::error_code error;
            for (;;) {
                const std::size_t got = from_.read_some(asio::buffer(buffer), error);
                // Taken after the blocking read, so that the writer can empty the queue while the
                // reader waits for bytes.
                std::lock_guard lock(mutex_);
                // End of stream arrives as an error too; either way the writer is woken to finish.
                if (error) {
                    ended_ = true;
                    ready_.notify_one();
                    return;
                }
                // Due times count from arrival, not from the previous send: with a delay of 20 ms,
                // chunks read at 0 and 5 ms leave at 20 and 25 ms.
                chunks_.push_back({Clock::now() + delay_, {buffer.begin(), buffer.begin() + got}});
                ready_.notify_one();
            }
        }

        void Write() {
            asio::error_code error;
            for (;;) {
                Chunk chunk;
                {
                    std::unique_lock lock(mutex_);
                    ready_.wait(lock, [this] { return ended_ || !chunks_.empty(); });
                    // Empty here means the reader has ended. Chunks still queued at that point are
                    // sent first, each at its due time.
                    if (chunks_.empty()) break;
                    chunk = std::move(chunks_.front());
                    chunks_.pop_front();
                }
                // Sleeps without the lock, so the reader goes on stamping new chunks meanwhile.
                std::this_thread::sleep_until(chunk.due);
                asio::write(to_, asio::buffer(chunk.bytes), error);
                if (error) break;
            }
            // Passes the end of stream on by closing the sending side alone; the opposite
            // direction can still carry data.
            to_.shutdown(Tcp::socket::shutdown_send, error);
        }

        // Both sockets belong to the Link and are shared with its other Pipe, which uses them the
        // other way round.
        Tcp::socket& from_;
        Tcp::socket& to_;
        std::chrono::milliseconds delay_;
        std::mutex mutex_;
        std::condition_variable ready_;
        std::deque<Chunk> chunks_;
        // Guarded by mutex_, like the queue.
        bool ended_ = false;
        std::thread reader_;
        std::thread writer_;
    };

    struct Link {
        Link(asio::io_context& io, std::chrono::milliseconds delay, Tcp::socket accepted,
             std::uint16_t targetPort)
            : client(std::move(accepted)), server(io) {
            asio::error_code error;
            // A failed connect is not reported here: reads from this socket then fail, and the
            // down pipe ends the client's stream.
            server.connect({asio::ip::make_address("127.0.0.1"), targetPort}, error);
            // With Nagle on, small chunks could be held back beyond the configured delay.
            client.set_option(Tcp::no_delay(true), error);
            server.set_option(Tcp::no_delay(true), error);
            up = std::make_unique<Pipe>(client, server, delay);
            down = std::make_unique<Pipe>(server, client, delay);
        }
        // Shutting down wakes reads that are blocked, while the sockets stay open for the threads
        // still using them.
        void Close() {
            asio::error_code ignored;
            client.shutdown(Tcp::socket::shutdown_both, ignored);
            server.shutdown(Tcp::socket::shutdown_both, ignored);
        }
        void Join() {
            up->Join();
            down->Join();
        }

        Tcp::socket client;
        Tcp::socket server;
        // Declared after the sockets, so the pipes that refer to them are destroyed first.
        std::unique_ptr<Pipe> up;
        std::unique_ptr<Pipe> down;
    };

    void Accept() {
        for (;;) {
            asio::error_code error;
            Tcp::socket socket(io_);
            acceptor_.accept(socket, error);
            if (error || stopping_.load()) return;
            auto link = std::make_unique<Link>(io_, delay_, std::move(socket), targetPort_);
            std::lock_guard lock(mutex_);
            links_.push_back(std::move(link));
        }
    }

    std::uint16_t targetPort_;
    std::chrono::milliseconds delay_;
    asio::io_context io_;
    Tcp::acceptor acceptor_;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Link>> links_;
};

}  // namespace OrvBench
