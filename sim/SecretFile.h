#pragma once

// Files that hold a secret (a password, a token, a key): read whole and bounded, from a regular
// file only, never through a symbolic link, and refused when other users may read or change
// it (POSIX permission bits; Windows keeps access in ACLs, which are left to the user). Shared
// by the virtual controller and the tool; raises SecretFileError with a message that names
// the file and says what to do.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Orvane::Sim {

// Secrets are short; a key file in PEM fits many times over.
inline constexpr std::size_t kMaxSecretFileBytes = 64 * 1024;

class SecretFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The whole file. `what` names it in messages ("password file").
std::string ReadSecretFile(const std::string& path, const std::string& what);

// Its first line without the line end; refused when that line is empty.
std::string ReadSecretFileLine(const std::string& path, const std::string& what);

// Overwrites the string's characters before it is released.
void WipeSecretText(std::string& secret);

}  // namespace Orvane::Sim
