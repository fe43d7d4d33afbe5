// Device notifications for Python: a callback that takes the GIL only for its own call, or a
// queue that the library fills without the GIL and an iterator empties with it released.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "Bindings.h"
#include "Common.h"
#include "orvmotion/AdsNotifications.h"

namespace OrvPy {
namespace {

using Orvane::Motion::Notification;
using Orvane::Motion::NotificationOptions;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// What Python receives of an event: a gap flag, the stamp in microseconds since the epoch, the
// value's bytes.
struct Event {
    bool gap = false;
    std::int64_t micros = 0;
    std::string bytes;
};

Event ToEvent(const Notification& notification) {
    Event event;
    event.gap = notification.kind == Notification::Kind::Gap;
    event.micros =
        std::chrono::duration_cast<microseconds>(notification.time.time_since_epoch()).count();
    event.bytes.assign(reinterpret_cast<const char*>(notification.bytes.data()),
                       notification.bytes.size());
    return event;
}

py::tuple ToTuple(const Event& event) {
    return py::make_tuple(event.gap, event.micros, py::bytes(event.bytes));
}

// The iterator form's events. Bounded as the library's own queue is: when full, the oldest
// event goes for the newest and is counted; a gap is never queued twice in a row.
class EventQueue {
  public:
    explicit EventQueue(std::size_t limit) : limit_(limit) {}

    void Push(const Notification& notification) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return;
            Event event = ToEvent(notification);
            if (event.gap && !events_.empty() && events_.back().gap) return;
            if (events_.size() >= limit_) {
                events_.pop_front();
                ++dropped_;
            }
            events_.push_back(std::move(event));
        }
        ready_.notify_one();
    }

    // Waits at most `timeout` for an event; nothing when none came or the queue is closed.
    std::optional<Event> Next(milliseconds timeout) {
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, timeout, [this] { return closed_ || !events_.empty(); });
        if (closed_ || events_.empty()) return {};
        Event event = std::move(events_.front());
        events_.pop_front();
        ++taken_;
        return event;
    }

    void Close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            events_.clear();
        }
        ready_.notify_all();
    }

    bool Closed() {
        std::lock_guard lock(mutex_);
        return closed_;
    }
    std::uint64_t Dropped() {
        std::lock_guard lock(mutex_);
        return dropped_;
    }
    std::uint64_t Taken() {
        std::lock_guard lock(mutex_);
        return taken_;
    }
    std::size_t Pending() {
        std::lock_guard lock(mutex_);
        return events_.size();
    }

  private:
    const std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Event> events_;
    std::uint64_t dropped_ = 0;
    std::uint64_t taken_ = 0;
    bool closed_ = false;
};

// The Python callable of the callback form. Read and cleared only with the GIL held; cleared
// when the subscription ends, so the library's copy of the callback never owns a Python object.
struct PythonCallback {
    py::object function;

    ~PythonCallback() {
        if (function) {
            py::gil_scoped_acquire gil;
            function = py::object();
        }
    }
};

class PySubscription {
  public:
    PySubscription(const std::string& symbol, std::size_t size, bool onChange,
                   std::int64_t cycleMicros, std::int64_t maxDelayMicros, std::size_t queueLimit,
                   const py::object& callback) {
        if (cycleMicros < 0 || maxDelayMicros < 0) {
            throw py::value_error("cycle and max_delay must not be negative");
        }
        NotificationOptions options;
        options.mode = onChange ? Orvane::Motion::NotificationMode::OnChange
                                : Orvane::Motion::NotificationMode::Cyclic;
        options.cycle = microseconds(cycleMicros);
        options.maxDelay = microseconds(maxDelayMicros);
        options.queueLimit = queueLimit;
        Orvane::Motion::NotificationCallback deliver;
        if (callback.is_none()) {
            queue_ = std::make_shared<EventQueue>(queueLimit);
            deliver = [queue = queue_](const Notification& notification) {
                queue->Push(notification);
            };
        } else {
            callback_ = std::make_shared<PythonCallback>();
            callback_->function = callback;
            deliver = [state = callback_](const Notification& notification) {
                const Event event = ToEvent(notification);
                py::gil_scoped_acquire gil;
                // A reference of its own: the callback may end its subscription.
                const py::object function = state->function;
                if (!function) return;
                try {
                    function(event.gap, event.micros, py::bytes(event.bytes));
                } catch (py::error_already_set& error) {
                    error.discard_as_unraisable("orvmotion subscription callback");
                    throw std::runtime_error("the callback raised");
                }
            };
        }
        py::gil_scoped_release release;
        subscription_ = Orvane::Motion::Subscribe(symbol, size, options, std::move(deliver));
    }

    ~PySubscription() {
        if (subscription_.Active()) {
            py::gil_scoped_release release;
            subscription_.End();
        }
        Forget();
    }

    PySubscription(const PySubscription&) = delete;
    PySubscription& operator=(const PySubscription&) = delete;

    // Called with the GIL held.
    void End() {
        {
            py::gil_scoped_release release;
            subscription_.End();
        }
        Forget();
    }

    bool Active() const { return subscription_.Active(); }
    bool Registered() const { return subscription_.Registered(); }

    py::dict Counts() {
        Orvane::Motion::NotificationCounts counts;
        std::uint64_t taken = 0;
        std::uint64_t dropped = 0;
        {
            py::gil_scoped_release release;
            counts = subscription_.Counts();
            if (queue_) {
                taken = queue_->Taken();
                dropped = queue_->Dropped();
            }
        }
        py::dict result;
        result["delivered"] = queue_ ? taken : counts.delivered;
        result["dropped"] = counts.dropped + dropped;
        result["malformed"] = counts.malformed;
        result["gaps"] = counts.gaps;
        result["failed_callbacks"] = counts.failedCallbacks;
        return result;
    }

    std::size_t Pending() { return queue_ ? queue_->Pending() : 0; }

    // The iterator form's next event, waiting with the GIL released (Ctrl-C raises); None
    // when `timeout` seconds passed (None: no limit) or the subscription ended.
    py::object Next(const std::optional<double>& timeout) {
        if (!queue_) throw py::type_error("a subscription with a callback has no events to take");
        std::optional<Event> event;
        const auto take = [&](milliseconds step) {
            event = queue_->Next(step);
            return event.has_value() || queue_->Closed();
        };
        if (timeout) {
            InterruptibleWait(ToMilliseconds(py::float_(*timeout * 1000.0)), take);
        } else {
            while (!InterruptibleWait(milliseconds(3'600'000), take)) {
            }
        }
        return event ? py::object(ToTuple(*event)) : py::object(py::none());
    }

  private:
    void Forget() {
        if (queue_) queue_->Close();
        if (callback_) callback_->function = py::object();
    }

    Orvane::Motion::Subscription subscription_;
    std::shared_ptr<EventQueue> queue_;
    std::shared_ptr<PythonCallback> callback_;
};

}  // namespace

void BindNotifications(py::module_& module) {
    py::class_<PySubscription>(
        module, "Subscription",
        "A device notification registered on the controller (orvmotion/AdsNotifications.h); "
        "orvmotion.subscribe wraps it.")
        .def(py::init<const std::string&, std::size_t, bool, std::int64_t, std::int64_t,
                      std::size_t, const py::object&>(),
             py::arg("symbol"), py::arg("size"), py::arg("onChange"), py::arg("cycleMicros"),
             py::arg("maxDelayMicros"), py::arg("queueLimit"), py::arg("callback"),
             "Registers it. With a callback, callback(gap, microseconds, bytes) runs on the "
             "library's dispatcher thread with the GIL taken for the call; with None, events "
             "wait for Next in a queue of queueLimit.")
        .def("End", &PySubscription::End,
             "Ends it (also from inside its callback); no callback runs once it returns.")
        .def("Active", &PySubscription::Active, ReleaseGil(), "True until it is ended.")
        .def("Registered", &PySubscription::Registered, ReleaseGil(),
             "True while it is registered on an open connection.")
        .def("Counts", &PySubscription::Counts,
             "delivered, dropped, malformed, gaps, failed_callbacks.")
        .def("Pending", &PySubscription::Pending, "Events waiting in the queue.")
        .def("Next", &PySubscription::Next, py::arg("timeout") = py::none(),
             "The next (gap, microseconds, bytes), or None after `timeout` seconds or once "
             "ended.");
}

}  // namespace OrvPy
