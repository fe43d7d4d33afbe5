/*
 * Reads a password from /dev/tty with echo off, whatever standard input is. The normal path
 * restores the terminal itself, while SIGINT and SIGTERM go through a handler that finds the
 * settings in file-level variables, so only one prompt may run at a time.
 */
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "SecretInput.h"

namespace OrvTool {

namespace {

// Where a signal handler finds the settings to restore.
int terminalFd = -1;
termios savedSettings{};

// Raising the signal again with its default action lets the process still end by that signal, as
// its parent expects.
void RestoreAndReraise(int signal) {
    if (terminalFd >= 0) tcsetattr(terminalFd, TCSAFLUSH, &savedSettings);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

std::optional<std::string> ReadSecretFromTerminal(const std::string& prompt) {
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    // The settings are saved before the handlers are installed, and the handlers before echo goes
    // off, so a signal in between finds what it has to restore.
    savedSettings = settings;
    terminalFd = fd;
    struct sigaction restore {};
    restore.sa_handler = RestoreAndReraise;
    struct sigaction oldInt {
    }, oldTerm{};
    sigaction(SIGINT, &restore, &oldInt);
    sigaction(SIGTERM, &restore, &oldTerm);

    // ECHONL would echo the newline even with ECHO off. With both cleared Enter shows nothing, so
    // a newline is written after the input.
    settings.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
    settings.c_lflag |= ICANON;
    tcsetattr(fd, TCSAFLUSH, &settings);
    (void)!::write(fd, prompt.data(), prompt.size());

    std::string secret;
    char c = 0;
    bool complete = false;
    while (::read(fd, &c, 1) == 1) {
        if (c == '\n' || c == '\r') {
            complete = true;
            break;
        }
        secret += c;
    }
    c = 0;
    tcsetattr(fd, TCSAFLUSH, &savedSettings);
    (void)!::write(fd, "\n", 1);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    terminalFd = -1;
    ::close(fd);
    // End of input or a failed read before Enter discards what was typed; Enter alone returns an
    // empty string, not nullopt.
    if (!complete) {
        WipeSecret(secret);
        return std::nullopt;
    }
    return secret;
}

}  // namespace OrvTool
