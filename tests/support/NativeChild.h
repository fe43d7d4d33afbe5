#pragma once

// The platform's part of ChildProcess. Pipe 0 is the child's standard output, 1 its error.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace OrvTest {

class NativeChild {
  public:
    NativeChild(const std::string& program, const std::vector<std::string>& arguments,
                const ChildOptions& options);
    ~NativeChild();
    NativeChild(const NativeChild&) = delete;
    NativeChild& operator=(const NativeChild&) = delete;

    // Blocks until bytes come; 0 when every writer closed the pipe.
    std::size_t Read(int pipe, char* buffer, std::size_t size);
    bool Write(const std::string& text);
    // Without blocking: how the child ended, or nullopt while it runs.
    std::optional<ChildExit> Poll();
    static bool CanInterrupt();
    void Interrupt();
    void Terminate();
    void Kill();

  private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace OrvTest
