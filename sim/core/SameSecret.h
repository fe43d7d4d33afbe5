#pragma once

#include <string>

namespace Orvane::Sim {

// Whether a password given by a client is the expected one; takes as long for a wrong first
// byte as for a wrong last one. An empty expected password matches nothing.
inline bool SameSecret(const std::string& given, const std::string& expected) {
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const char other = i < expected.size() ? expected[i] : '\0';
        difference |= static_cast<unsigned char>(given[i] ^ other);
    }
    return difference == 0 && !expected.empty();
}

}  // namespace Orvane::Sim
