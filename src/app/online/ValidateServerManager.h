// Builds and sends the game server's packets and keeps the server's base
// address. Every request carries the signed-in account's ID token, from
// which the server (not the body) learns whose account it is.
//
// Completion routines run on the main thread, once per request, and never
// after this object is gone.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/online/PID.h"
#include "app/online/PacketRecords.h"
#include "app/online/ServerSettings.h"
#include "codec/RecordJson.h"
#include "platform/http/HttpClient.h"

namespace vestiqora {

class ValidateServerManager {
public:
    // The request's state and tag travel in the response.
    using RequestFinished = std::function<void(const platform::HttpResponse& response)>;

    ValidateServerManager(platform::HttpClient& http, ServerSettings settings);
    ~ValidateServerManager();
    ValidateServerManager(const ValidateServerManager&) = delete;
    ValidateServerManager& operator=(const ValidateServerManager&) = delete;

    // Sends the record as pid's packet; returns at once.
    template <codec::PacketRecord R>
    platform::HttpRequestId Connect(PID pid, const R& obj, RequestFinished onRequestFinished) {
        return Send(pid, GetUri(pid), GetJSonString(obj), std::move(onRequestFinished));
    }

    // The packet's URL on the current base address; "" for a pid without a path.
    std::string GetUri(PID pid) const;

    template <codec::PacketRecord R>
    static std::string GetJSonString(const R& obj) {
        return codec::EncodeRecord(obj);
    }

    // Asks the discovery endpoint for the base address; a reply that is "ok"
    // and holds an http(s) address replaces BaseUri.
    void GetIPInfo();

    const std::string& BaseUri() const { return baseUri; }

    // The sign-in provider's ID token for the requests that follow; "" sends none.
    void SetIdToken(std::string token) { idToken = std::move(token); }

private:
    platform::HttpRequestId Send(PID pid, std::string url, const std::string& json, RequestFinished finished);
    void OnRecvIpInfo(const platform::HttpResponse& response);
    // The routine, run only while this object lives.
    RequestFinished Guarded(RequestFinished finished) const;

    platform::HttpClient& http;
    ServerSettings settings;
    std::string baseUri;
    std::string idToken;
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
};

}  // namespace vestiqora
