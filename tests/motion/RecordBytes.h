#pragma once

// Expected record bytes for the tests, written field by field in little-endian order
// independently of the library's encoders.

#include <cstdint>
#include <cstring>
#include <vector>

namespace OrvTest {

class Le {
  public:
    Le& U16(std::uint16_t value) { return Put(&value, 2); }
    Le& I16(std::int16_t value) { return Put(&value, 2); }
    Le& F64(double value) { return Put(&value, 8); }
    Le& Zeros(std::size_t count) {
        bytes_.insert(bytes_.end(), count, 0);
        return *this;
    }
    std::vector<std::uint8_t> Bytes() const { return bytes_; }

  private:
    Le& Put(const void* value, std::size_t size) {
        // The test host is little-endian like the controller.
        const auto* p = static_cast<const std::uint8_t*>(value);
        bytes_.insert(bytes_.end(), p, p + size);
        return *this;
    }
    std::vector<std::uint8_t> bytes_;
};

}  // namespace OrvTest
