/*
 * Reads a secret file whole on POSIX systems. The path is opened once; type, permissions and
 * content are then all taken from that descriptor, so replacing the path in between does not
 * change which file was checked. Failures throw SecretFileError with the path in the message.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sim/SecretFile.h"

namespace Orvane::Sim {

namespace {

// Closes the descriptor on every way out of ReadSecretFile, the throws included. Copying is off
// because two owners would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor_; }

  private:
    int descriptor_;
};

}  // namespace

std::string ReadSecretFile(const std::string& path, const std::string& what) {
    const std::string named = what + " '" + path + "'";
    // No link is followed, and a FIFO without a writer neither blocks the open nor the read.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        // With O_NOFOLLOW, a link as the last part of the path fails with ELOOP.
        if (errno == ELOOP)
            throw SecretFileError(named + " is a symbolic link: name the file itself");
        throw SecretFileError("cannot open " + named + ": " + std::strerror(errno));
    }
    struct stat facts {};
    if (::fstat(file.Get(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
        throw SecretFileError(named + " is not a regular file");
    }
    // One permission bit for group or others is enough to refuse: 0640 fails, 0600 and 0400 pass.
    if ((facts.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(facts.st_mode & 0777));
        throw SecretFileError(named + " may be read or changed by other users (mode " + mode +
                              "): make it private with chmod 600 " + path);
    }
    // One byte beyond the limit, so that a file that grew since fstat is refused too.
    std::string text(kMaxSecretFileBytes + 1, '\0');
    std::size_t used = 0;
    while (used < text.size()) {
        const ssize_t got = ::read(file.Get(), text.data() + used, text.size() - used);
        // A signal interrupted the read before it delivered a byte, so it is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            WipeSecretText(text);
            throw SecretFileError("cannot read " + named + ": " + std::strerror(errno));
        }
        // End of file: the loop normally ends here, with used below the buffer's size.
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (used > kMaxSecretFileBytes) {
        WipeSecretText(text);
        throw SecretFileError(named + " is larger than " + std::to_string(kMaxSecretFileBytes) +
                              " bytes");
    }
    text.resize(used);
    return text;
}

}  // namespace Orvane::Sim
