#pragma once

// The controller's version as the library reads it: the first match of "\d+(\.\d+)+" in
// the version text, each piece's low 16 bits. Missing components compare as 0.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Orvane::Sim {

class ControllerVersion {
  public:
    explicit ControllerVersion(std::string_view versionText);

    bool IsAtLeast(std::uint16_t major, std::uint16_t minor, std::uint16_t patch) const;
    const std::vector<std::uint16_t>& Components() const { return components_; }

  private:
    std::vector<std::uint16_t> components_;
};

}  // namespace Orvane::Sim
