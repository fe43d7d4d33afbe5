/*
 * Starts the child with fork and execv, its standard streams moved onto pipes or the null device,
 * and keeps the parent's pipe ends and the process id in Handles. Reads and writes block; Poll
 * does not, and it reaps the child when it has ended.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "support/NativeChild.h"

namespace OrvTest {

struct NativeChild::Handles {
    pid_t pid = -1;
    int pipes[2] = {-1, -1};
    int input = -1;
};

namespace {

void MakePipe(int ends[2]) {
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

NativeChild::NativeChild(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options)
    : handles_(std::make_unique<Handles>()) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, which therefore must not change until execv
    // has run.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    int err[2];
    int in[2] = {-1, -1};
    MakePipe(out);
    MakePipe(err);
    if (options.inputPipe) MakePipe(in);
    // Built before the fork so that the child allocates nothing: another thread may have held the
    // allocator's lock at that moment.
    const std::string directory = options.workingDirectory.string();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::dup2(options.inputPipe ? in[0] : ::open("/dev/null", O_RDONLY), STDIN_FILENO);
        // Sockets of the test's own controller must not live on in the child.
        for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) ::close(fd);
        // A failed start shows up as an exit code, 126 for the directory and 127 for the program,
        // not as an exception. _exit skips the exit handlers copied from the test.
        if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // While a read end stayed open here, writing to a child that is gone could not fail.
    if (options.inputPipe) ::close(in[0]);
    handles_->pid = pid;
    handles_->pipes[0] = out[0];
    handles_->pipes[1] = err[0];
    handles_->input = in[1];
}

NativeChild::~NativeChild() {
    for (const int fd : {handles_->pipes[0], handles_->pipes[1], handles_->input}) {
        if (fd >= 0) ::close(fd);
    }
}

// Gives 0 at end of file, which comes only when every write end is closed, the parent's copies
// included; other errors count as the end too.
std::size_t NativeChild::Read(int pipe, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(handles_->pipes[pipe], buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return 0;
    }
}

bool NativeChild::Write(const std::string& text) {
    if (handles_->input < 0) return false;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(handles_->input, text.data() + written, text.size() - written);
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<ChildExit> NativeChild::Poll() {
    int status = 0;
    // Yields 0 while the child runs and -1 once it was reaped, so a caller must keep the first
    // result.
    if (::waitpid(handles_->pid, &status, WNOHANG) != handles_->pid) return std::nullopt;
    if (WIFEXITED(status)) return ChildExit{true, WEXITSTATUS(status)};
    return ChildExit{false, -1};
}

bool NativeChild::CanInterrupt() {
    return true;
}

void NativeChild::Interrupt() {
    ::kill(handles_->pid, SIGINT);
}

void NativeChild::Terminate() {
    ::kill(handles_->pid, SIGTERM);
}

void NativeChild::Kill() {
    ::kill(handles_->pid, SIGKILL);
}

}  // namespace OrvTest
