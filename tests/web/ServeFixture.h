#pragma once

// `orvmotion serve`'s server in process on a loopback address, against a virtual controller,
// with a client and a count of the writes the controller received.

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "ServeTls.h"
#include "WebServer.h"
#include "support/ControllerFixture.h"

namespace OrvTest {

class ServeTest : public ControllerFixture {
  protected:
    void TearDown() override {
        StopServer();
        ControllerFixture::TearDown();
    }

    // Starts `orvmotion serve`'s server on `host` (port chosen by the system).
    void StartServer(const std::string& host, const std::string& token = "",
                     bool readOnly = false) {
        tool_.options.netId = "127.0.0.1.1.1";
        tool_.options.route = "127.0.0.1:" + std::to_string(Controller().Port());
        OrvTool::Serve::ServeSettings settings;
        settings.listen = {host, 0};
        settings.token = token;
        settings.readOnly = readOnly;
        settings.link = {tool_.options.netId, tool_.options.route};
        settings.tls = tls_;
        server_ = std::make_unique<OrvTool::Serve::WebServer>(settings, tool_);
        port_ = server_->Bind();
        host_ = host;
        thread_ = std::thread([this] { server_->Run(); });
    }

    void StopServer() {
        if (!server_) return;
        server_->Stop();
        thread_.join();
        server_.reset();
    }

    httplib::Client Client() {
        httplib::Client client(host_, port_);
        client.set_connection_timeout(std::chrono::seconds(5));
        client.set_read_timeout(std::chrono::seconds(10));
        return client;
    }

    struct Answer {
        int status = 0;
        nlohmann::json document;
    };

    Answer Post(const std::string& action, const std::string& body, httplib::Headers headers = {}) {
        auto result =
            Client().Post(("/api/control/" + action).c_str(), headers, body, "application/json");
        if (!result) return {};
        return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
    }

    std::size_t Writes() {
        std::size_t writes = 0;
        for (const Orvane::Sim::JournalEntry& entry : Controller().Journal()) {
            if (entry.kind == Orvane::Sim::JournalEntry::Kind::Write) ++writes;
        }
        return writes;
    }

    OrvTool::Tool tool_;
    std::shared_ptr<const OrvTool::Serve::TlsCredentials> tls_;  // HTTPS when set
    std::unique_ptr<OrvTool::Serve::WebServer> server_;
    std::thread thread_;
    std::string host_;
    int port_ = 0;
};

}  // namespace OrvTest
