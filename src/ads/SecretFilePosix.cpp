#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "ads/SecretFile.h"

namespace Orvane::Motion::Ads {

namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::optional<WipedBytes> ReadSecretFile(const std::string& path, std::string& problem) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        problem = errno == ELOOP ? "'" + path + "' is a symbolic link; give the file itself"
                                 : "cannot open '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat facts {};
    if (::fstat(file.Get(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
        problem = "'" + path + "' is not a regular file";
        return std::nullopt;
    }
    if ((facts.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        problem = "'" + path + "' may be read or changed by group or others; chmod 600 it";
        return std::nullopt;
    }
    if (static_cast<std::size_t>(facts.st_size) > kMaxSecretFile) {
        problem = "'" + path + "' is larger than a secret file can be";
        return std::nullopt;
    }
    WipedBytes bytes;
    bytes.Reserve(static_cast<std::size_t>(facts.st_size) + 1);
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            WipeMemory(chunk.data(), chunk.size());
            problem = "cannot read '" + path + "': " + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        if (bytes.View().size() + static_cast<std::size_t>(got) > kMaxSecretFile) {
            WipeMemory(chunk.data(), chunk.size());
            problem = "'" + path + "' is larger than a secret file can be";
            return std::nullopt;
        }
        bytes.Append(std::span(chunk.data(), static_cast<std::size_t>(got)));
    }
    WipeMemory(chunk.data(), chunk.size());
    return bytes;
}

WipedBytes FirstLine(const WipedBytes& bytes) {
    const auto all = bytes.View();
    auto end = std::find_if(all.begin(), all.end(), [](std::uint8_t c) { return c == '\n'; });
    if (end != all.begin() && *(end - 1) == '\r') --end;
    WipedBytes line;
    line.Reserve(static_cast<std::size_t>(end - all.begin()));
    line.Append(all.first(static_cast<std::size_t>(end - all.begin())));
    return line;
}

}  // namespace Orvane::Motion::Ads
