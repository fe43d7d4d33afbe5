/*
 * Gathers the host name first, then the IPv4 text of each interface that is up; a call that fails
 * just leaves its names out.
 */
#include "LocalNames.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

namespace OrvTool::Serve {

std::vector<std::string> LocalNames() {
    std::vector<std::string> names;
    char host[256] = {};
    // Passing one byte less than the buffer keeps a final zero even when the name is cut.
    if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') names.emplace_back(host);
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return names;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // An interface may have no address, so the pointer is checked before the family.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_UP) == 0) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) names.emplace_back(text);
    }
    ::freeifaddrs(interfaces);
    return names;
}

}  // namespace OrvTool::Serve
