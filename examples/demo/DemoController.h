#pragma once

// The demo's own virtual controller: started in this process on a free loopback port with
// every standard model, the transport routed to it (over Secure ADS with a pre-shared key
// made for this run, when asked). Stopped by the destructor.

#include <array>
#include <filesystem>
#include <memory>

#include "sim/VirtualController.h"

namespace Demo {

class DemoController {
  public:
    // `keyFolder`: where a secure run keeps its key file (mode 600) while it runs.
    DemoController(bool secure, const std::filesystem::path& keyFolder);
    ~DemoController();

    DemoController(const DemoController&) = delete;
    DemoController& operator=(const DemoController&) = delete;

    unsigned short Port() const {
        return secure_ ? controller_->SecurePort() : controller_->Port();
    }
    std::array<unsigned char, 6>& NetId() { return netId_; }
    void Stop() { controller_->Stop(); }

  private:
    bool secure_;
    std::filesystem::path keyFile_;
    std::unique_ptr<Orvane::Sim::VirtualController> controller_;
    std::array<unsigned char, 6> netId_{};
};

}  // namespace Demo
