#include <windows.h>

#include <stdexcept>
#include <string>

#include "support/NativeChild.h"

namespace OrvTest {

struct NativeChild::Handles {
    PROCESS_INFORMATION process{};
    HANDLE pipes[2] = {nullptr, nullptr};
    HANDLE input = nullptr;
};

namespace {

// One argument as CommandLineToArgvW reads it back: quoted, backslashes doubled before quotes.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote: one backslash and a quote become three
        // backslashes and the quote, while the one in a\b stays single.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::wstring Wide(const std::string& text) {
    // MultiByteToWideChar fails on a length of 0.
    if (text.empty()) return {};
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
    return wide;
}

// A pipe whose `childEnd` (0 read, 1 write) is inherited and whose other end is not.
void MakePipe(HANDLE ends[2], int childEnd) {
    // CreatePipe makes both ends inheritable, and the parent's is then taken out. A child that
    // inherited the write end of its own input would never see that input end.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!::CreatePipe(&ends[0], &ends[1], &inherit, 0)) throw std::runtime_error("pipe failed");
    ::SetHandleInformation(ends[1 - childEnd], HANDLE_FLAG_INHERIT, 0);
}

void CloseIfOpen(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    // Nulling the handle makes a second call harmless and lets Write tell that there is no input.
    handle = nullptr;
}

// Under wine with many processes starting at once, CreateProcessW now and then fails for a
// program that starts fine a moment later; a failed start leaves nothing behind, so retry.
BOOL StartProcess(std::wstring& commandLine, const std::wstring& directory, STARTUPINFOW& startup,
                  PROCESS_INFORMATION& process) {
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        // A process group of its own, so that a console break reaches the child alone.
        if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                             CREATE_NEW_PROCESS_GROUP, nullptr,
                             directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
            return TRUE;
        }
        if (attempt == kAttempts) return FALSE;
        ::Sleep(200);
    }
}

}  // namespace

NativeChild::NativeChild(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options)
    : handles_(std::make_unique<Handles>()) {
    std::wstring commandLine = Quoted(Wide(program));
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(Wide(argument));

    HANDLE out[2];
    HANDLE err[2];
    HANDLE in[2] = {nullptr, nullptr};
    MakePipe(out, 1);
    MakePipe(err, 1);
    if (options.inputPipe) {
        MakePipe(in, 0);
    } else {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        in[0] = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr);
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in[0];
    startup.hStdOutput = out[1];
    startup.hStdError = err[1];
    const std::wstring directory = options.workingDirectory.wstring();
    const BOOL started = StartProcess(commandLine, directory, startup, handles_->process);
    const DWORD startError = started ? 0 : ::GetLastError();
    CloseIfOpen(out[1]);
    CloseIfOpen(err[1]);
    CloseIfOpen(in[0]);
    handles_->pipes[0] = out[0];
    handles_->pipes[1] = err[0];
    handles_->input = in[1];
    if (!started) {
        CloseIfOpen(handles_->pipes[0]);
        CloseIfOpen(handles_->pipes[1]);
        CloseIfOpen(handles_->input);
        throw std::runtime_error("cannot start " + program + " (error " +
                                 std::to_string(startError) + ")");
    }
    CloseIfOpen(handles_->process.hThread);
}

NativeChild::~NativeChild() {
    CloseIfOpen(handles_->pipes[0]);
    CloseIfOpen(handles_->pipes[1]);
    CloseIfOpen(handles_->input);
    CloseIfOpen(handles_->process.hProcess);
}

std::size_t NativeChild::Read(int pipe, char* buffer, std::size_t size) {
    DWORD n = 0;
    // ReadFile fails with a broken pipe once the last write end is closed; the 0 tells Drain to
    // stop.
    if (!::ReadFile(handles_->pipes[pipe], buffer, static_cast<DWORD>(size), &n, nullptr)) {
        return 0;
    }
    return n;
}

bool NativeChild::Write(const std::string& text) {
    if (handles_->input == nullptr) return false;
    std::size_t written = 0;
    while (written < text.size()) {
        DWORD n = 0;
        if (!::WriteFile(handles_->input, text.data() + written,
                         static_cast<DWORD>(text.size() - written), &n, nullptr) ||
            n == 0) {
            return false;
        }
        written += n;
    }
    return true;
}

std::optional<ChildExit> NativeChild::Poll() {
    if (::WaitForSingleObject(handles_->process.hProcess, 0) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(handles_->process.hProcess, &code);
    // Exception codes (0xC0000005 and the like) mean a crash, not an exit.
    const bool crashed = (code & 0xC0000000u) == 0xC0000000u;
    // An exit code of 3 gives normal and 3; 0xC0000005 gives not normal and -1073741819. The open
    // handle keeps the code, so polling again gives the same answer.
    return ChildExit{!crashed, static_cast<int>(code)};
}

// A console break reaches only a child that shares a console with this process; under wine,
// where tests run without one, it reaches nobody.
bool NativeChild::CanInterrupt() {
    return false;
}

// The process id also names the group, as the child was started as the head of a new one. Such a
// group ignores Ctrl+C at first, hence the break event.
void NativeChild::Interrupt() {
    ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, handles_->process.dwProcessId);
}

void NativeChild::Terminate() {
    ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, handles_->process.dwProcessId);
}

// The code 1 looks like a normal exit to Poll; ChildProcess::Wait corrects that through killed_.
void NativeChild::Kill() {
    ::TerminateProcess(handles_->process.hProcess, 1);
}

}  // namespace OrvTest
