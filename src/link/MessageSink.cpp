#include "link/MessageSink.h"

#include <iostream>
#include <memory>
#include <mutex>

namespace {

std::mutex handlerMutex;
std::shared_ptr<const Orvane::Motion::MessageHandler> currentHandler;

// A copy, so that the handler runs without the mutex and may be replaced meanwhile.
std::shared_ptr<const Orvane::Motion::MessageHandler> Handler() {
    std::lock_guard lock(handlerMutex);
    return currentHandler;
}

}  // namespace

void Orvane::Motion::SetMessageHandler(MessageHandler handler) {
    auto replacement =
        handler ? std::make_shared<const MessageHandler>(std::move(handler)) : nullptr;
    std::lock_guard lock(handlerMutex);
    currentHandler = std::move(replacement);
}

void PrintMessage(std::string_view line) {
    if (auto handler = Handler()) {
        (*handler)(Orvane::Motion::MessageKind::Printed, line);
        return;
    }
    // The line is ended, so that what the program prints next starts a line of its own.
    std::cout << line << std::endl;
}

void ForwardLogLine(std::string_view line) {
    if (auto handler = Handler()) (*handler)(Orvane::Motion::MessageKind::Logged, line);
}
