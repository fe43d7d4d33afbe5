#pragma once

// One consistent, cheap view for a display frame. While a StatusFrame lives, the state
// queries made on the thread that created it answer from one snapshot (read at most once,
// when the first query finds it older than the poll period), and every direct read (target
// positions, digital and analog I/O, power-meter range and wave length) reads its controller
// variable at most once: the whole array arrives in that one read, and the other units are
// answered from it. A failed read fails again for the other units without a new read.
// Commands are not affected: they are sent as always.
//
// For front ends that show every unit at once (the orvmotion tool's status and watch). The
// view is as old as the frame: make one per frame, not one for a whole session.
//
// Threads: affects only the creating thread; frames on several threads are independent.
// Nested frames share the outer frame's view.

#include "orvmotion/Export.h"

namespace Orvane::Motion {

class ORVMOTION_API StatusFrame {
  public:
    StatusFrame();
    ~StatusFrame();
    StatusFrame(const StatusFrame&) = delete;
    StatusFrame& operator=(const StatusFrame&) = delete;

  private:
    bool outermost_;
};

}  // namespace Orvane::Motion
