/*
 * Takes a secret from the first line of a file and overwrites secret text in memory once it is
 * done with.
 */
#include "sim/SecretFile.h"

#include <atomic>

namespace Orvane::Sim {

std::string ReadSecretFileLine(const std::string& path, const std::string& what) {
    std::string text = ReadSecretFile(path, what);
    const std::size_t end = text.find('\n');
    // Without a line feed, end is npos and the whole text is the line.
    std::string line = text.substr(0, end);
    WipeSecretText(text);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) throw SecretFileError(what + " '" + path + "': the first line is empty");
    return line;
}

void WipeSecretText(std::string& secret) {
    // Volatile writes stay in, although nothing reads the zeros.
    volatile char* data = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) data[i] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    secret.clear();
}

}  // namespace Orvane::Sim
