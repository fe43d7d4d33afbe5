/*
 * Serves the page, its JSON API and the control requests over HTTP or HTTPS. Requests pass the
 * screening first, then go to a route; control requests get a second, stricter check. Most API
 * handlers run inside Answer, which turns exceptions into JSON error documents. Bind must come
 * before Run: it fixes the port, from which the accepted hosts follow, and creates the poller that
 * the history and event routes use without a null check. Event streams and downloads go on after
 * their handler has returned, so their state is held by shared pointers and atomic counters limit
 * their number.
 */
#include "WebServer.h"

#include <fmt/format.h>
#include <httplib.h>

#include "ControlApi.h"
#include "GuardedServer.h"
#include "LivePoller.h"
#include "LocalNames.h"
#include "ProfileFetch.h"
#include "RequestScreen.h"
#include "ToolError.h"
#include "WebAssets.h"
#include "orvmotion/Diagnostics.h"
#include "orvmotion/Version.h"

namespace OrvTool::Serve {

namespace Diag = Orvane::Motion::Diagnostics;
using nlohmann::json;

namespace {

void SendJson(httplib::Response& response, int status, const json& document) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(document.dump(), "application/json");
}

// A missing run 7 gives {"error":{"name":"NoSuchRun","message":"there is no run 7"}}; Answer
// builds the same shape for a ToolError.
void SendError(httplib::Response& response, int status, const std::string& name,
               const std::string& message) {
    SendJson(response, status, json{{"error", {{"name", name}, {"message", message}}}});
}

// Runs a handler body; what it raises becomes the tool's error document.
template <class Body>
void Answer(httplib::Response& response, Body body) {
    // The status depends on what was raised: a ToolError maps its own status, an exception that
    // carries an ADS error number gives 503, and any other standard exception gives 409 with its
    // own text. The body must not have begun streaming, since the status could no longer change.
    try {
        body();
    } catch (const ToolError& error) {
        json document{{"error", {{"name", error.Name()}, {"message", error.what()}}}};
        // The broken rules of a refused parameter set, as `--json` prints them.
        if (!error.DetailsJson().empty()) {
            document["error"].update(json::parse(error.DetailsJson(), nullptr, false));
        }
        SendJson(response, HttpStatusOf(error.Status()), document);
    } catch (const std::exception& error) {
        const long adsError = Diag::AdsErrorOf(error);
        if (adsError != 0) {
            const std::string name = Diag::AdsErrorName(adsError);
            SendError(response, 503, name.empty() ? "AdsError" : name,
                      "controller read failed: " + Diag::DescribeAdsError(adsError));
        } else {
            SendError(response, 409, "LibraryError", error.what());
        }
    }
}

json RecordingKindsDocument() {
    json kinds = json::array();
    for (const RecordingKind& kind : RecordingKinds()) {
        // The last branch takes every family not named before it, so a new family would be listed
        // as "profile-scan" until it gets its own case.
        const char* family = kind.family == RecordingFamily::Alignment         ? "align"
                             : kind.family == RecordingFamily::AngleAdjustment ? "angle-adjust"
                                                                               : "profile-scan";
        kinds.push_back({{"name", kind.name}, {"run", family}});
    }
    return kinds;
}

// One of a bounded number of downloads in progress, given back when the last copy goes.
class DownloadSlot {
  public:
    static std::shared_ptr<DownloadSlot> Take(std::atomic<int>& taken, int limit) {
        // Counting first and checking the old value keeps two requests from both taking the last
        // slot. With a limit of 2 the old values 0 and 1 get a slot; the third request sees 2,
        // undoes its count and gets nullptr.
        if (taken.fetch_add(1) >= limit) {
            taken.fetch_sub(1);
            return nullptr;
        }
        // std::make_shared cannot reach the private constructor, hence the plain `new`.
        return std::shared_ptr<DownloadSlot>(new DownloadSlot(taken));
    }
    ~DownloadSlot() { taken_.fetch_sub(1); }
    DownloadSlot(const DownloadSlot&) = delete;
    DownloadSlot& operator=(const DownloadSlot&) = delete;

  private:
    // Private so that a slot exists only after Take has counted it; otherwise the destructor would
    // subtract a count never added. The counter is held by reference and must outlive the slots.
    explicit DownloadSlot(std::atomic<int>& taken) : taken_(taken) {}
    std::atomic<int>& taken_;
};

}  // namespace

// Members are initialized in the order of their declaration, so `settings_` must stay declared
// before `server_`, which reads its `tls`. The parameter has been moved from by then: the body
// must use `settings_`.
WebServer::WebServer(ServeSettings settings, const Tool& tool)
    : settings_(std::move(settings)),
      tool_(tool),
      server_(std::make_unique<GuardedServer>(ConnectionLimits{}, StreamLimits{}, settings_.tls)) {
    policy_.token = settings_.token;
    policy_.readOnly = settings_.readOnly;
    policy_.https = settings_.tls != nullptr;
    server_->set_payload_max_length(kMaxBodyBytes);
    AddRoutes();
}

WebServer::~WebServer() {
    Stop();
}

int WebServer::Bind() {
    const ListenAddress& listen = settings_.listen;
    int port = listen.port;
    // For port 0 the system picks one and `port` receives it; a result that is not positive means
    // failure. The error text below shows the port that was asked for.
    const bool bound = port == 0 ? (port = server_->bind_to_any_port(listen.host)) > 0
                                 : server_->bind_to_port(listen.host, port);
    if (!bound) {
        throw ToolError(kExitUsage, "ListenFailed",
                        fmt::format("cannot listen on {}:{}: the address is taken (another "
                                    "server?) or not one of this machine's",
                                    listen.host, listen.port));
    }
    server_->WidenBacklog();
    policy_.hosts = AcceptedHosts(
        listen.host, port, listen.host == "0.0.0.0" ? LocalNames() : std::vector<std::string>{});
    const LinkAddress link = settings_.link;
    // The callback holds its own copy of the link address, so polling does not depend on
    // `settings_`.
    poller_ = std::make_unique<LivePoller>(settings_.period, 5, [link](bool withDirectReads) {
        return CollectLive(link, withDirectReads);
    });
    return port;
}

// Blocks until the server is stopped, which has to come from another thread.
void WebServer::Run() {
    server_->listen_after_bind();
}

// Called from another thread while Run blocks, and again by the destructor, so it has to tolerate
// repeated calls. The flag is set first so that event streams end themselves while the server is
// being stopped. The poller is missing when Bind was not called or failed.
void WebServer::Stop() {
    stopping_ = true;
    if (server_) server_->StopAll();
    if (poller_) poller_->Stop();
}

// 0 until Bind has created the poller.
std::uint64_t WebServer::Polls() const {
    return poller_ ? poller_->Polls() : 0;
}

void WebServer::AddRoutes() {
    httplib::Server& server = *server_;
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            return Screen(request, response) ? httplib::Server::HandlerResponse::Handled
                                             : httplib::Server::HandlerResponse::Unhandled;
        });
    server.Get("/api/info",
               [this](const httplib::Request&, httplib::Response& response) { Info(response); });
    server.Get("/api/history", [this](const httplib::Request&, httplib::Response& response) {
        SendJson(response, 200, poller_->History());
    });
    server.Get("/api/events",
               [this](const httplib::Request&, httplib::Response& response) { Events(response); });
    server.Get("/api/recording",
               [this](const httplib::Request& request, httplib::Response& response) {
                   Recording(request, response);
               });
    server.Get("/api/runs", [this](const httplib::Request& request, httplib::Response& response) {
        Runs(request, response);
    });
    server.Get(R"(/api/runs/(\d+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   Run(request, response);
               });
    server.Get("/api/trend", [this](const httplib::Request& request, httplib::Response& response) {
        Trend(request, response);
    });
    // The group takes one or two names of lower-case letters and hyphens: "/api/control/a/b"
    // yields "a/b", while a third part does not match this route.
    server.Post(R"(/api/control/([a-z\-]+(?:/[a-z\-]+)?))",
                [this](const httplib::Request& request, httplib::Response& response) {
                    Control(request, response);
                });
    // Has to stay the last GET route: the library takes the first pattern that matches, and this
    // one matches every path. Unknown /api/ paths end up here too and get a 404.
    server.Get(R"(/.*)", [](const httplib::Request& request, httplib::Response& response) {
        Asset(request, response);
    });
}

// Headers for every answer; refuses what may not be read, and chunked bodies.
bool WebServer::Screen(const httplib::Request& request, httplib::Response& response) const {
    // Set before the check so that refusals carry these headers as well.
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("X-Frame-Options", "DENY");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("Content-Security-Policy",
                        "default-src 'self'; style-src 'self' 'unsafe-inline'; "
                        "img-src 'self' data:; frame-ancestors 'none'");
    if (const auto refusal = ScreenRequest(policy_, request)) {
        SendError(response, refusal->httpStatus, refusal->name, refusal->message);
        return true;
    }
    return false;
}

void WebServer::Info(httplib::Response& response) const {
    SendJson(response, 200,
             json{{"version", ORVMOTION_VERSION_STRING},
                  {"readOnly", policy_.readOnly},
                  {"tokenRequired", !policy_.token.empty()},
                  {"periodMs", settings_.period.count()},
                  {"units", {{"position", "µm"}, {"power", "dBm"}, {"voltage", "V"}}},
                  {"runs", RunForms()},
                  {"recordings", RecordingKindsDocument()}});
}

void WebServer::Events(httplib::Response& response) {
    // Counts first and then checks, as DownloadSlot does. The release callback at the end gives
    // back both this count and the watcher, so any new early return after this point has to undo
    // what was already taken.
    if (streams_.fetch_add(1) >= settings_.maxStreams) {
        streams_.fetch_sub(1);
        SendError(response, 503, "TooManyStreams",
                  fmt::format("at most {} pages at once", settings_.maxStreams));
        return;
    }
    poller_->AddWatcher();
    response.set_header("Cache-Control", "no-store");
    // The provider is called again and again after this handler has returned, so the last sequence
    // sent lives on the heap. Starting at 0 means that a page gets the first frame with a higher
    // number.
    auto sent = std::make_shared<std::uint64_t>(0);
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, sent](std::size_t, httplib::DataSink& sink) {
            // Checked before and after the wait, which can last a second: a stop during it should
            // end the stream without another frame. Returning false makes the library drop the
            // connection.
            if (stopping_) return false;
            const LivePoller::Frame frame =
                poller_->WaitAfter(*sent, std::chrono::milliseconds(1000));
            if (stopping_) return false;
            std::string event;
            if (frame.sequence > *sent && frame.text) {
                *sent = frame.sequence;
                // The blank line ends the event. The frame's text must hold no line break, because
                // every line of an event needs its own "data: " prefix.
                event = "data: " + *frame.text + "\n\n";
            } else {
                event = ": idle\n\n";  // keeps proxies open and finds closed pages
            }
            return sink.write(event.data(), event.size());
        },
        [this](bool) {
            poller_->RemoveWatcher();
            streams_.fetch_sub(1);
        });
}

namespace {

QueryParameters QueryOf(const httplib::Request& request) {
    QueryParameters query;
    // When a name is repeated the last value wins: "?a=5&a=9" leaves 9.
    for (const auto& [name, value] : request.params) query[name] = value;
    return query;
}

}  // namespace

// Opens the run log at the first request that needs it; the lock keeps two requests from opening
// it twice. If opening throws, `runs_` stays empty and the next request tries again. Callers run
// inside Answer, which reports the failure.
RunsApi& WebServer::RunLogApi() {
    std::lock_guard lock(runsMutex_);
    if (!runs_) runs_ = OpenRunsApi(tool_);
    return *runs_;
}

void WebServer::Runs(const httplib::Request& request, httplib::Response& response) {
    Answer(response, [&] { SendJson(response, 200, RunLogApi().List(QueryOf(request))); });
}

void WebServer::Run(const httplib::Request& request, httplib::Response& response) {
    Answer(response, [&] {
        // The route admits only digits, and 18 of them always fit in 64 bits (the largest value
        // has 19), so std::stoll cannot overflow. Further digits are dropped.
        const std::int64_t id = std::stoll(request.matches[1].str().substr(0, 18));
        const auto run = RunLogApi().Get(id);
        if (!run) {
            SendError(response, 404, "NoSuchRun", "there is no run " + std::to_string(id));
            return;
        }
        SendJson(response, 200, *run);
    });
}

void WebServer::Trend(const httplib::Request& request, httplib::Response& response) {
    Answer(response, [&] { SendJson(response, 200, RunLogApi().Trend(QueryOf(request))); });
}

// Parameters are checked and the whole recording is fetched before any of it is sent, so failures
// up to that point still get a proper error status. The cheap checks come before a slot is taken.
void WebServer::Recording(const httplib::Request& request, httplib::Response& response) {
    Answer(response, [&] {
        const std::string format =
            request.has_param("format") ? request.get_param_value("format") : "json";
        if (format != "csv" && format != "json") {
            throw UsageError("format must be csv or json");
        }
        const RecordingKind& kind = FindRecordingKind(request.get_param_value("kind"));
        std::int64_t unit = 1;
        if (request.has_param("unit")) {
            const std::string text = request.get_param_value("unit");
            std::size_t used = 0;
            try {
                unit = std::stoll(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The whole text must be used: "12x" stops after 2 of 3 characters and is refused. An
            // empty or too large number throws above and arrives here with `used` at 0.
            if (used == 0 || used != text.size()) throw UsageError("unit must be a number");
        }
        // The slot is held until the last piece is sent (or the page goes away).
        auto slot = DownloadSlot::Take(downloads_, settings_.maxDownloads);
        if (!slot) {
            SendError(response, 503, "TooManyDownloads",
                      fmt::format("at most {} recordings are sent at once: try again when "
                                  "one has finished",
                                  settings_.maxDownloads));
            return;
        }
        // Each request works on its own copy, so refreshing it leaves the shared `tool_` as it
        // was.
        Tool tool = tool_;
        tool.RefreshController();
        auto recording =
            std::make_shared<const ProfileRecording>(FetchNamedRecording(tool, kind, unit));
        // Named after the unit in the recording itself, for instance "...-unit1.csv".
        const std::string file = fmt::format("{}-unit{}.{}", kind.name, recording->unit, format);
        if (request.has_param("download")) {
            response.set_header("Content-Disposition",
                                fmt::format("attachment; filename=\"{}\"", file));
        }
        response.set_header("Cache-Control", "no-store");
        const bool csv = format == "csv";
        // Runs after the handler has returned, so it owns the recording and the slot through
        // shared pointers. One call writes the complete document.
        response.set_chunked_content_provider(
            csv ? "text/csv; charset=utf-8" : "application/json",
            [recording, csv, slot](std::size_t, httplib::DataSink& sink) {
                const TextSink write = [&sink](std::string_view text) {
                    return sink.write(text.data(), text.size());
                };
                const bool sent = csv ? WriteCsv(*recording, write) : WriteJson(*recording, write);
                // Marks the body as complete; otherwise the library would call the provider again
                // and the document would be sent twice. After a failed write, false ends the
                // connection instead.
                if (sent) sink.done();
                return sent;
            });
    });
}

void WebServer::Control(const httplib::Request& request, httplib::Response& response) {
    // Comes before the body is parsed or the action looked up, so a refused request learns nothing
    // about which controls exist.
    if (const auto refusal = CheckControl(policy_, FactsOf(request))) {
        SendError(response, refusal->httpStatus, refusal->name, refusal->message);
        return;
    }
    Answer(response, [&] {
        const std::string action = request.matches[1];
        if (!IsControlAction(action)) {
            throw ToolError(kExitUsage, "UnknownControl", "unknown control '" + action + "'");
        }
        json body;
        try {
            // An empty body counts as {}, so a control without parameters can be posted with
            // nothing in it.
            body = json::parse(request.body.empty() ? "{}" : request.body);
        } catch (const json::exception&) {
            throw UsageError("the request body is not valid JSON");
        }
        Tool tool = tool_;
        SendJson(response, 200, RunControl(action, body, tool));
    });
}

void WebServer::Asset(const httplib::Request& request, httplib::Response& response) {
    const WebAsset* asset = FindWebAsset(request.path);
    if (!asset) {
        SendError(response, 404, "NotFound", "no such page: " + request.path);
        return;
    }
    // The response needs its own string, so the embedded content is copied for each request.
    response.set_content(std::string(asset->content), std::string(asset->contentType).c_str());
}

}  // namespace OrvTool::Serve
