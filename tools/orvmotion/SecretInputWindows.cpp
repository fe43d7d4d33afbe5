/*
 * Reads a password from the console itself, even when the standard streams are redirected, with
 * echo off during the read. The console mode is saved first and put back afterwards. The output
 * handle serves only the prompt and the closing line break, so the read goes on without it.
 */
#include <windows.h>

#include "SecretInput.h"

namespace OrvTool {

std::optional<std::string> ReadSecretFromTerminal(const std::string& prompt) {
    const HANDLE input =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) return std::nullopt;
    const HANDLE output =
        CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) {
        CloseHandle(input);
        if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
        return std::nullopt;
    }
    DWORD written = 0;
    if (output != INVALID_HANDLE_VALUE) {
        WriteConsoleA(output, prompt.data(), static_cast<DWORD>(prompt.size()), &written, nullptr);
    }
    // With line input on, ReadFile returns only once Enter is pressed, so the user can still
    // correct the line.
    SetConsoleMode(input, (mode & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT);
    std::string secret;
    char c = 0;
    DWORD read = 0;
    bool complete = false;
    while (ReadFile(input, &c, 1, &read, nullptr) && read == 1) {
        // Enter arrives as CR LF: typing ab gives a, b, CR, LF, of which a and b are kept.
        if (c == '\r') continue;
        if (c == '\n') {
            complete = true;
            break;
        }
        secret += c;
    }
    c = 0;
    SetConsoleMode(input, mode);
    if (output != INVALID_HANDLE_VALUE) {
        WriteConsoleA(output, "\r\n", 2, &written, nullptr);
        CloseHandle(output);
    }
    CloseHandle(input);
    // A read that ends before the line feed discards the partial input; Enter alone returns an
    // empty string.
    if (!complete) {
        WipeSecret(secret);
        return std::nullopt;
    }
    return secret;
}

}  // namespace OrvTool
