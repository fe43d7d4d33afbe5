#pragma once

// Where the library's messages go. By default the lines the library prints for a refused
// call ("System Ver.1.2.0 does not support this method.") go to standard output, and the
// link's system-error lines ("Connection lost.") only to its error log file
// (ErrorLogPath.h). While a handler is set it receives both, and the printed lines no longer
// reach standard output; the error log file is written as before. Messages of a process that
// is about to end (a constructor given a bad unit number) are always printed.
//
// Threads: the handler runs on the thread that produced the message, possibly while the
// library holds its link lock, so it must not call into the library; it should only hand the
// text on (to a queue or a logger). Setting and clearing are thread-safe; a call that began
// before a change may still finish with the earlier handler.

#include <functional>
#include <string_view>

#include "orvmotion/Export.h"

namespace Orvane::Motion {

// Which of the library's outputs a message comes from.
enum class MessageKind {
    Printed,  // a line the library prints (without its line break)
    Logged,   // a line of the error log (without its time stamp)
};

// Receives each message; `text` is valid only during the call.
using MessageHandler = std::function<void(MessageKind kind, std::string_view text)>;

// Routes every later message to `handler`; an empty handler restores the default.
ORVMOTION_API void SetMessageHandler(MessageHandler handler);

}  // namespace Orvane::Motion
