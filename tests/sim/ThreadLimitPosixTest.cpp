// A controller that cannot start a thread for a newcomer closes that connection and goes on
// serving the others. The address space is capped just above what the process maps, so the
// newcomer's thread finds no room for its stack while small allocations still succeed.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "sim/SimFixture.h"

namespace {

using namespace std::chrono_literals;

std::size_t MappedBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
    }
    return 0;
}

std::size_t DefaultStackBytes() {
    pthread_attr_t attributes;
    std::size_t size = 0;
    if (pthread_getattr_default_np(&attributes) != 0) return 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

class AddressSpaceCap {
  public:
    explicit AddressSpaceCap(rlim_t bytes) {
        getrlimit(RLIMIT_AS, &saved_);
        const rlimit cap{bytes, saved_.rlim_max};
        capped_ = setrlimit(RLIMIT_AS, &cap) == 0;
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &saved_); }
    bool Capped() const { return capped_; }

  private:
    rlimit saved_{};
    bool capped_ = false;
};

class ThreadLimit : public OrvTest::SimFixture {};

TEST_F(ThreadLimit, ANewcomerWithoutAThreadIsClosedAndTheOthersAreServed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own mappings need address space of their own";
#else
    const std::size_t stack = DefaultStackBytes();
    if (stack < 1024 * 1024) GTEST_SKIP() << "thread stacks too small to run out of room";
    StartController();
    ASSERT_EQ(Client().Request(4, {}).Result(), 0u);
    {
        const AddressSpaceCap cap(MappedBytes() + stack / 2);
        ASSERT_TRUE(cap.Capped());
        auto newcomer = OrvTest::AmsTestClient(Controller().Port());
        EXPECT_TRUE(newcomer.ClosedByPeer(3s));
        EXPECT_EQ(Client().Request(4, {}).Result(), 0u);
    }
    auto later = NewClient();
    EXPECT_EQ(later->Request(4, {}).Result(), 0u);
    EXPECT_EQ(Controller().ConnectionCount(), 2u);
#endif
}

}  // namespace
