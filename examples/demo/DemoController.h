#pragma once

// The demo's own virtual controller: started in this process on a free loopback port with
// every standard model, the transport routed to it. Stopped by the destructor.

#include <array>
#include <memory>

#include "sim/VirtualController.h"

namespace Demo {

class DemoController {
  public:
    DemoController();
    ~DemoController();

    DemoController(const DemoController&) = delete;
    DemoController& operator=(const DemoController&) = delete;

    unsigned short Port() const { return controller_->Port(); }
    std::array<unsigned char, 6>& NetId() { return netId_; }
    void Stop() { controller_->Stop(); }

  private:
    std::unique_ptr<Orvane::Sim::VirtualController> controller_;
    std::array<unsigned char, 6> netId_{};
};

}  // namespace Demo
