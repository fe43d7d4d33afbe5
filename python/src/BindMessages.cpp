// The library's messages for Python's logging: the handler only queues them (it may run under
// the link's lock, where taking the GIL could deadlock), and a Python thread takes them with
// NextMessage, which waits with the GIL released.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "Bindings.h"
#include "orvmotion/Messages.h"

namespace OrvPy {
namespace {

using Orvane::Motion::MessageKind;

class MessageQueue {
  public:
    // Beyond this many waiting messages the oldest go, counted: a stalled reader must not
    // grow the process without bound.
    static constexpr std::size_t kCapacity = 10'000;

    void Push(MessageKind kind, std::string_view text) {
        {
            std::lock_guard lock(mutex_);
            if (queue_.size() == kCapacity) {
                queue_.pop_front();
                ++dropped_;
            }
            queue_.emplace_back(kind == MessageKind::Printed ? "printed" : "logged",
                                std::string(text));
        }
        ready_.notify_one();
    }

    std::optional<std::pair<std::string, std::string>> Next(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, timeout, [this] { return !queue_.empty(); })) return {};
        auto message = std::move(queue_.front());
        queue_.pop_front();
        return message;
    }

    unsigned long Dropped() {
        std::lock_guard lock(mutex_);
        return dropped_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::pair<std::string, std::string>> queue_;
    unsigned long dropped_ = 0;
};

MessageQueue& Queue() {
    static MessageQueue* queue = new MessageQueue;  // outlives the threads that push
    return *queue;
}

}  // namespace

void BindMessages(py::module_& module) {
    module.def(
        "CaptureMessages",
        [](bool on) {
            if (on) {
                Orvane::Motion::SetMessageHandler(
                    [](MessageKind kind, std::string_view text) { Queue().Push(kind, text); });
            } else {
                Orvane::Motion::SetMessageHandler({});
            }
        },
        py::arg("on"),
        "Queues the library's messages for NextMessage instead of printing them (True), or "
        "prints them again (False).");
    module.def(
        "NextMessage",
        [](double timeoutSeconds) {
            const auto timeout = std::chrono::milliseconds(
                static_cast<long long>(std::max(0.0, timeoutSeconds) * 1000));
            return Queue().Next(timeout);
        },
        py::arg("timeout"), py::call_guard<py::gil_scoped_release>(),
        "The next queued message as (kind, text), kind \"printed\" or \"logged\"; None when "
        "none came within `timeout` seconds.");
    module.def(
        "DroppedMessages", [] { return Queue().Dropped(); },
        "Messages dropped because the queue was full.");
}

}  // namespace OrvPy
