#pragma once

// Reading a secret (a key, a password, a private key) from a file without trusting the file:
// a regular file only, no symbolic link followed, refused when group or others may read or
// write it, and at most kMaxSecretFile bytes. The bytes are kept in wiped memory only.

#include <cstddef>
#include <optional>
#include <string>

#include "ads/WipedBytes.h"

namespace Orvane::Motion::Ads {

inline constexpr std::size_t kMaxSecretFile = 64 * 1024;

// The file's bytes; nothing, with `problem` saying why (naming the file, never its content),
// when it cannot be read safely.
std::optional<WipedBytes> ReadSecretFile(const std::string& path, std::string& problem);

// The first line of `bytes`, without its line end: the form of a password file.
WipedBytes FirstLine(const WipedBytes& bytes);

}  // namespace Orvane::Motion::Ads
