/*
 * Runs a child through NativeChild and collects what it prints. Two reader threads append each
 * pipe's bytes to a stream of their own under one mutex and signal a condition variable, on which
 * the reading calls wait with a limit. The exit state is polled separately and without that mutex.
 */
#include "support/ChildProcess.h"

#include "support/NativeChild.h"

namespace OrvTest {

using Clock = std::chrono::steady_clock;

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildOptions& options)
    : native_(std::make_unique<NativeChild>(program, arguments, options)) {
    for (int which = 0; which < 2; ++which)
        readers_[which] = std::thread([this, which] { Drain(which); });
}

// The child has to end before the joins, since a reader returns only once Read gives 0. native_ is
// still alive then, as members go after this body.
ChildProcess::~ChildProcess() {
    if (!Wait(std::chrono::milliseconds(0))) {
        Kill();
        Wait(std::chrono::seconds(10));
    }
    for (std::thread& reader : readers_) reader.join();
}

void ChildProcess::Drain(int which) {
    char buffer[4096];
    for (;;) {
        // Read outside the lock, as this blocks while the child prints nothing.
        const std::size_t n = native_->Read(which, buffer, sizeof buffer);
        const std::lock_guard lock(mutex_);
        if (n == 0) {
            streams_[which].ended = true;
            changed_.notify_all();
            return;
        }
        streams_[which].text.append(buffer, n);
        changed_.notify_all();
    }
}

bool ChildProcess::WriteInput(const std::string& text) {
    return native_->Write(text);
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    Stream& out = streams_[0];
    std::size_t end = std::string::npos;
    changed_.wait_for(lock, limit, [&] {
        end = out.text.find('\n', out.taken);
        return end != std::string::npos || out.ended;
    });
    // An unfinished last line also gives "" and stays untaken; Output still returns it.
    if (end == std::string::npos) return "";
    std::string line = out.text.substr(out.taken, end - out.taken);
    // With "a\r\nb" and taken 0, end is 2, taken becomes 3 and the line is "a".
    out.taken = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string ChildProcess::All(Stream& stream, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return stream.ended; });
    return stream.text;
}

std::string ChildProcess::Output(std::chrono::milliseconds limit) {
    return All(streams_[0], limit);
}

std::string ChildProcess::Errors(std::chrono::milliseconds limit) {
    return All(streams_[1], limit);
}

std::optional<ChildExit> ChildProcess::Wait(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // The first result is kept, because a POSIX child can be reaped only once.
    while (!exit_) {
        exit_ = native_->Poll();
        if (exit_ || Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // On Windows a killed child looks like a normal exit with code 1.
    if (exit_ && killed_) exit_->normal = false;
    return exit_;
}

bool ChildProcess::CanInterrupt() {
    return NativeChild::CanInterrupt();
}

void ChildProcess::Interrupt() {
    native_->Interrupt();
}

void ChildProcess::Terminate() {
    native_->Terminate();
}

void ChildProcess::Kill() {
    // A reaped child's process id may already belong to another process.
    if (exit_) return;
    killed_ = true;
    native_->Kill();
}

}  // namespace OrvTest
