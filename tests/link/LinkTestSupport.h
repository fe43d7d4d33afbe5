#pragma once

// Helpers for the link's tests: a fresh working directory per test process (so that
// "error.log" belongs to the test) and a controller fixture without models, so that the
// controller's state only changes when a test says so.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "link/AdsConnection.h"
#include "support/ControllerFixture.h"

namespace OrvTest {

inline constexpr char kAggregateStatus[] = "Main.machine.aggregateStatus";

// Creates an empty directory and makes it the current one; removes it at the end.
class ScopedWorkDirectory {
  public:
    ScopedWorkDirectory() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("orvmotion-link-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~ScopedWorkDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LinkFixture : public ControllerFixture {
  protected:
    bool WithModels() const override { return false; }

    // Runs in the test's fresh working directory, before the controller starts.
    virtual void BeforeConnect() {}

    void SetUp() override {
        workDirectory_ = std::make_unique<ScopedWorkDirectory>();
        BeforeConnect();
        ControllerFixture::SetUp();
    }

    AdsConnection& Link() { return AdsConnection::GetInstance(); }
    std::filesystem::path LogFile() const { return workDirectory_->Path() / "error.log"; }

  private:
    std::unique_ptr<ScopedWorkDirectory> workDirectory_;
};

}  // namespace OrvTest
