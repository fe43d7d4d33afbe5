/*
 * Takes a password from the first line of a file, and overwrites a password string after use.
 */
#include "SecretInput.h"

#include <fmt/format.h>

#include <atomic>
#include <fstream>

#include "ToolError.h"

namespace OrvTool {

std::string ReadSecretFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string secret;
    if (!file || !std::getline(file, secret)) {
        throw UsageError(fmt::format("cannot read the password file '{}'", path));
    }
    // Binary mode keeps the carriage return of a CRLF file, so one is dropped here; a line holding
    // nothing else then counts as empty.
    if (!secret.empty() && secret.back() == '\r') secret.pop_back();
    if (secret.empty()) throw UsageError(fmt::format("the password file '{}' is empty", path));
    return secret;
}

void WipeSecret(std::string& secret) {
    // Volatile keeps the compiler from dropping these writes as dead stores. The clear comes last
    // because size() bounds the loop.
    volatile char* data = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) data[i] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    secret.clear();
}

}  // namespace OrvTool
