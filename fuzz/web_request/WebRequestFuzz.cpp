// Feeds arbitrary bytes as what one client sends on a connection of `orvmotion serve`: the
// server's own per-connection path (the connection table, the bounded stream, the HTTP
// library's parser, the screening of every request, the control requests' checks and JSON
// bodies) serves it from one end of a socket pair, in process. Checks, beyond what the
// sanitizers catch: an answer is an HTTP status line; a control handler runs only for a POST
// that carries the token and a Host the server accepts, with a body within its bound; a
// chunked body never reaches a handler.

#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "GuardedServer.h"
#include "RequestScreen.h"

namespace {

using namespace OrvTool::Serve;

constexpr char kToken[] = "fuzz-token-0123456789abcdef";

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

AccessPolicy Policy() {
    AccessPolicy policy;
    policy.token = kToken;
    policy.hosts = AcceptedHosts("127.0.0.1", 8080);
    return policy;
}

void Reached(const httplib::Request& request) {
    Require(!request.has_header("Transfer-Encoding"), "a chunked body reached a handler");
    Require(request.body.size() <= kMaxBodyBytes, "a body beyond its bound reached a handler");
    // Host names compare without case, as DNS does.
    std::string host = request.get_header_value("Host");
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool accepted = false;
    for (const auto& name : Policy().hosts) accepted = accepted || name == host;
    Require(accepted, "a handler ran for a Host the server does not accept");
}

GuardedServer& Server() {
    static GuardedServer* server = [] {
        auto* made = new GuardedServer(ConnectionLimits{}, StreamLimits{});
        made->set_payload_max_length(kMaxBodyBytes);
        made->set_pre_routing_handler(
            [](const httplib::Request& request, httplib::Response& response) {
                const auto refusal = ScreenRequest(Policy(), request);
                if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
                response.status = refusal->httpStatus;
                response.set_content(refusal->name, "text/plain");
                return httplib::Server::HandlerResponse::Handled;
            });
        made->Post(R"(/api/control/([a-z\-]+(?:/[a-z\-]+)?))", [](const httplib::Request& request,
                                                                  httplib::Response& response) {
            Reached(request);
            if (const auto refusal = CheckControl(Policy(), FactsOf(request))) {
                response.status = refusal->httpStatus;
                return;
            }
            Require(request.method == "POST", "a control ran for another method");
            Require(request.get_header_value(kTokenHeader) == kToken,
                    "a control ran without the token");
            const auto body =
                nlohmann::json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
            response.set_content(body.is_discarded() ? "bad" : body.dump(), "application/json");
        });
        made->Get(R"(/.*)", [](const httplib::Request& request, httplib::Response& response) {
            Reached(request);
            std::string echo = request.path;
            for (const auto& [name, value] : request.params) echo += name + "=" + value + ";";
            response.set_content(echo, "text/plain");
        });
        return made;
    }();
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A socket pair takes the whole input at once; beyond it the stream's bounds hold anyway.
    if (size > 100 * 1024) return 0;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
    const int big = 1 << 20;
    ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    ::setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(ends[0], data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(ends[0], SHUT_WR);
    Server().process_and_close_socket(ends[1]);  // closes its end
    std::string answer;
    char chunk[4096];
    for (ssize_t n; (n = ::recv(ends[0], chunk, sizeof chunk, 0)) > 0;) {
        answer.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    Require(answer.empty() || answer.rfind("HTTP/1.1 ", 0) == 0, "an answer without a status line");
    return 0;
}
