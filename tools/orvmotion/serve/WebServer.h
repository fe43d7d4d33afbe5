#pragma once

// `orvmotion serve`'s HTTP side: the embedded page, the live stream (Server-Sent Events fed
// by the one LivePoller), the recordings as CSV or JSON, and the controls behind the access
// checks.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "LiveStatus.h"
#include "RunsApi.h"
#include "ServeAccess.h"
#include "Tool.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace OrvTool::Serve {

class GuardedServer;
class LivePoller;
class TlsCredentials;

struct ServeSettings {
    ListenAddress listen;
    std::string token;  // empty: controls need none
    bool readOnly = false;
    LinkAddress link;
    std::shared_ptr<const TlsCredentials> tls;  // HTTPS only when set
    std::chrono::milliseconds period{50};       // one poll, one frame to every page
    int maxStreams = 16;
    int maxDownloads = 2;  // recordings being sent at once; each holds its whole recording
};

class WebServer {
  public:
    WebServer(ServeSettings settings, const Tool& tool);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds the listening socket; returns the port. Raises a usage error when it cannot.
    int Bind();
    // Serves until Stop (from another thread or a signal watcher).
    void Run();
    void Stop();

    std::uint64_t Polls() const;

  private:
    // One function per route; AddRoutes only registers them.
    void AddRoutes();
    bool Screen(const httplib::Request& request, httplib::Response& response) const;
    void Info(httplib::Response& response) const;
    void Events(httplib::Response& response);
    void Recording(const httplib::Request& request, httplib::Response& response);
    void Control(const httplib::Request& request, httplib::Response& response);
    // The history page's reads of the run log (opened at the first of them).
    void Runs(const httplib::Request& request, httplib::Response& response);
    void Run(const httplib::Request& request, httplib::Response& response);
    void Trend(const httplib::Request& request, httplib::Response& response);
    RunsApi& RunLogApi();
    static void Asset(const httplib::Request& request, httplib::Response& response);

    ServeSettings settings_;
    Tool tool_;
    AccessPolicy policy_;
    std::unique_ptr<LivePoller> poller_;
    std::unique_ptr<GuardedServer> server_;
    std::atomic<int> streams_{0};
    std::atomic<int> downloads_{0};
    std::atomic<bool> stopping_{false};
    std::mutex runsMutex_;  // guards runs_
    std::unique_ptr<RunsApi> runs_;
};

}  // namespace OrvTool::Serve
