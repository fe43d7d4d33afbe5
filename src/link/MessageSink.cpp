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
    std::cout << line << std::flush;
}

void ForwardLogLine(std::string_view line) {
    if (auto handler = Handler()) (*handler)(Orvane::Motion::MessageKind::Logged, line);
}
