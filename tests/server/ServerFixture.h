// The game server started in the test process on a free loopback port with
// the development issuer, and a small client speaking its wire format.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "codec/RecordJson.h"
#include "server/http/GameServer.h"

namespace servertest {

struct WireReply {
    int status = 0;
    std::string body;  // as sent
    std::string text;  // the Base64 body decoded ("" when it is not Base64)
};

class WireClient {
public:
    explicit WireClient(int port) : http_("127.0.0.1", port) {}

    std::string Token(const std::string& subject, const std::string& provider) {
        const nlohmann::json request = {{provider == "apple" ? "sub" : "email", subject},
                                        {"provider", provider}};
        const auto res = http_.Post("/dev/token", request.dump(), "application/json");
        if (!res || res->status != 200) return "";
        return nlohmann::json::parse(res->body)["id_token"];
    }

    WireReply PostBody(const std::string& path, const std::string& token, const std::string& body) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        const auto res = http_.Post(path, headers, body, "application/json");
        WireReply reply;
        if (!res) return reply;
        reply.status = res->status;
        reply.body = res->body;
        std::string error;
        reply.text = vestiqora::codec::DecodeBase64(res->body, error).value_or("");
        return reply;
    }

    template <class Request>
    WireReply Post(const std::string& path, const std::string& token, const Request& request) {
        return PostBody(path, token, vestiqora::codec::EncodeWireBody(request));
    }

    // The reply mapped onto its record; fails the test when it does not map.
    template <class Reply>
    static Reply As(const WireReply& reply) {
        std::string error;
        auto record = vestiqora::codec::DecodeRecord<Reply>(reply.text, error);
        EXPECT_TRUE(record.has_value()) << error << " in " << reply.text;
        return record.value_or(Reply{});
    }

private:
    httplib::Client http_;
};

class RunningServer {
public:
    RunningServer(const std::filesystem::path& dataDir, const std::string& db) {
        vestiqora::server::ServerOptions options;
        options.port = 0;
        options.dataDir = dataDir;
        options.db = db;
        options.devAuth = true;
        options.threads = 8;
        server_ = std::make_unique<vestiqora::server::GameServer>(options, log_);
        port_ = server_->Bind();
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~RunningServer() { Stop(); }

    int Port() const { return port_; }

    // Stops the server (answering what is in flight) and returns its log.
    std::string StopAndLog() {
        Stop();
        return log_.str();
    }

private:
    void Stop() {
        if (!thread_.joinable()) return;
        server_->Stop();
        thread_.join();
    }

    std::ostringstream log_;
    std::unique_ptr<vestiqora::server::GameServer> server_;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace servertest
