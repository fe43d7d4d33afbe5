// Which Host headers `orvmotion serve` takes: its own address, and when it listens on all
// interfaces, this machine's names and addresses, never a foreign name. Which origin its
// controls come from, and when serving sends them in clear.

#include <gtest/gtest.h>

#include <algorithm>

#include "LocalNames.h"
#include "ServeAccess.h"

namespace {

using OrvTool::Serve::AcceptedHosts;
using OrvTool::Serve::AccessPolicy;
using OrvTool::Serve::CheckControl;
using OrvTool::Serve::CheckRead;
using OrvTool::Serve::CrossesNetworkInClear;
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

TEST(ServeAccessTest, ControlsComeFromPagesOfTheServersOwnScheme) {
    struct Case {
        bool https;
        const char* origin;
        bool taken;
    };
    const Case cases[] = {
        {false, "http://127.0.0.1:8080", true},  {false, "https://127.0.0.1:8080", false},
        {true, "https://127.0.0.1:8080", true},  {true, "http://127.0.0.1:8080", false},
        {true, "https://127.0.0.1:8081", false}, {true, "", true},
    };
    for (const Case& c : cases) {
        AccessPolicy policy;
        policy.https = c.https;
        policy.hosts = AcceptedHosts("127.0.0.1", 8080);
        RequestFacts facts{"POST", "127.0.0.1:8080", c.origin, "", "application/json", ""};
        EXPECT_EQ(!CheckControl(policy, facts).has_value(), c.taken) << c.https << " " << c.origin;
    }
}

TEST(ServeAccessTest, PlainServingOutsideLoopbackIsInClear) {
    struct Case {
        const char* host;
        bool tls;
        bool inClear;
    };
    const Case cases[] = {
        {"127.0.0.1", false, false}, {"127.0.0.2", false, false},  {"127.255.0.9", false, false},
        {"0.0.0.0", false, true},    {"192.168.0.7", false, true}, {"10.1.2.3", false, true},
        {"0.0.0.0", true, false},    {"192.168.0.7", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CrossesNetworkInClear(c.host, c.tls), c.inClear) << c.host << " " << c.tls;
    }
}

TEST(ServeAccessTest, ThisMachinesNamesHoldItsLoopbackAddress) {
    const std::vector<std::string> names = OrvTool::Serve::LocalNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "127.0.0.1"), names.end());
}

}  // namespace
