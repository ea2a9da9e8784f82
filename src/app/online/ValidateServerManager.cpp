/*
 * Builds and sends the packets and decides which server they go to. Send adds the headers, the
 * encoded body and the packet id, and wraps the callback with Guarded. GetIPInfo asks the
 * discovery address for the server, and an accepted reply replaces baseUri, from which GetUri
 * forms later addresses; until then the configured one is used.
 */
#include "app/online/ValidateServerManager.h"

#include "app/online/Base64Tool.h"
#include "app/online/ReplyReader.h"
#include "engine/runtime/Logger.h"
#include "platform/http/HttpUrl.h"

namespace vestiqora {

using engine::Logger;

// baseUri reads the member through this->, because the parameter of the same name has been moved
// from. This relies on settings being declared before baseUri.
ValidateServerManager::ValidateServerManager(platform::HttpClient& http, ServerSettings settings)
    : http(http), settings(std::move(settings)), baseUri(this->settings.baseUri) {}

ValidateServerManager::~ValidateServerManager() = default;

std::string ValidateServerManager::GetUri(PID pid) const {
    switch (pid) {
        case PID::USERINFO_REGIST:
            return baseUri + "/user/regist";
        case PID::USERINFO_GET:
            return baseUri + "/user/info";
        case PID::USER_TIME_GET:
            return baseUri + "/user/gettime";
        case PID::USER_SAVEDATA_GET:
            return baseUri + "/user/savedataget";
        case PID::USER_SAVEDATA_SET:
            return baseUri + "/user/savedataset";
        case PID::IPINFO:
            break;
    }
    // Discovery has no path under baseUri; GetIPInfo passes its full address to Send itself.
    return "";
}

platform::HttpRequestId ValidateServerManager::Send(PID pid, std::string url, const std::string& json,
                                                    RequestFinished finished) {
    Logger::Log("HTTP Requst : " + PIDName(pid));
    platform::HttpRequest request;
    request.url = std::move(url);
    request.headers.emplace_back("Content-Type", "application/json");
    // Without a token the header is left out altogether instead of carrying an empty Bearer value.
    if (!idToken.empty()) request.headers.emplace_back("Authorization", "Bearer " + idToken);
    request.body = Base64Tool::Encoding(json);
    request.tag = static_cast<int32_t>(pid);
    return http.Send(std::move(request), Guarded(std::move(finished)));
}

void ValidateServerManager::GetIPInfo() {
    SendUserSaveDataGet body;
    body.userid = settings.placeholderUserId;
    body.platformid = 1;
    Send(PID::IPINFO, settings.discoveryUri, GetJSonString(body),
         [this](const platform::HttpResponse& response) { OnRecvIpInfo(response); });
}

void ValidateServerManager::OnRecvIpInfo(const platform::HttpResponse& response) {
    Logger::Log("OnRequestFinished : " + std::string(platform::HttpRequestStateName(response.state)));
    Logger::Log("OnRequestFinished PID : " + PIDName(static_cast<PID>(response.tag)));
    // Every early return here leaves baseUri as it was, so later packets still have an address
    // after a failed discovery.
    if (!response.IsSuccess()) return;
    std::string error;
    const auto reply = ReplyReader::Read(response.body, ReplyReader::Body::Plain, error);
    const auto info = reply ? ReplyReader::Map<RecvIPInfo>(*reply, error) : std::nullopt;
    if (!info) return;
    if (info->status != "ok") {
        Logger::Log("Recv Ip info failed!");
        return;
    }
    // The address decides where every later packet, token included, goes.
    if (!platform::ParseHttpUrl(info->ipinfo)) {
        Logger::LogWarning("Recv IPInfo is not an http(s) address; kept " + baseUri);
        return;
    }
    // Trailing slashes are stripped below, because GetUri appends paths that begin with one:
    // "host/" would give "host//user/info".
    baseUri = info->ipinfo;
    while (baseUri.ends_with('/')) baseUri.pop_back();
    Logger::Log("Recv IPInfo : " + baseUri);
}

ValidateServerManager::RequestFinished ValidateServerManager::Guarded(RequestFinished finished) const {
    // The callback given by GetIPInfo captures a raw this, so a response is dropped once alive has
    // expired.
    return [alive = std::weak_ptr<const bool>(alive),
            finished = std::move(finished)](const platform::HttpResponse& response) {
        if (alive.lock() && finished) finished(response);
    };
}

}  // namespace vestiqora
