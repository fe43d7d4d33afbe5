// Which Host headers `orvmotion serve` takes: its own address, and when it listens on all
// interfaces, this machine's names and addresses, never a foreign name.

#include <gtest/gtest.h>

#include <algorithm>

#include "LocalNames.h"
#include "ServeAccess.h"

namespace {

using OrvTool::Serve::AcceptedHosts;
using OrvTool::Serve::AccessPolicy;
using OrvTool::Serve::CheckRead;
using OrvTool::Serve::RequestFacts;

bool Read(const AccessPolicy& policy, const std::string& host) {
    RequestFacts facts;
    facts.method = "GET";
    facts.host = host;
    return !CheckRead(policy, facts).has_value();
}

TEST(ServeAccessTest, HostsAreTheListenAddressOrOnAWildcardThisMachinesNames) {
    AccessPolicy loopback;
    loopback.hosts = AcceptedHosts("127.0.0.1", 8080);
    AccessPolicy other;
    other.hosts = AcceptedHosts("127.0.0.2", 8080);
    AccessPolicy wildcard;
    wildcard.hosts = AcceptedHosts("0.0.0.0", 8080, {"Bench-PC", "192.168.0.7", "127.0.0.1"});
    struct Case {
        const AccessPolicy& policy;
        const char* host;
        bool taken;
    };
    const Case cases[] = {
        {loopback, "127.0.0.1:8080", true},    {loopback, "localhost:8080", true},
        {loopback, "LOCALHOST:8080", true},    {loopback, "127.0.0.1:8081", false},
        {loopback, "evil.test:8080", false},   {loopback, "127.0.0.1", false},
        {other, "127.0.0.2:8080", true},       {other, "localhost:8080", false},
        {wildcard, "192.168.0.7:8080", true},  {wildcard, "bench-pc:8080", true},
        {wildcard, "Bench-PC:8080", true},     {wildcard, "127.0.0.1:8080", true},
        {wildcard, "localhost:8080", true},    {wildcard, "0.0.0.0:8080", true},
        {wildcard, "192.168.0.8:8080", false}, {wildcard, "evil.test:8080", false},
        {wildcard, "192.168.0.7:9090", false}, {wildcard, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.policy, c.host), c.taken) << c.host;
    EXPECT_EQ(std::count(wildcard.hosts.begin(), wildcard.hosts.end(), "127.0.0.1:8080"), 1);
}

TEST(ServeAccessTest, ThisMachinesNamesHoldItsLoopbackAddress) {
    const std::vector<std::string> names = OrvTool::Serve::LocalNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "127.0.0.1"), names.end());
}

}  // namespace
