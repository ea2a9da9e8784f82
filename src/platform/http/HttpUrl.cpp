/*
 * Splits an address with libcurl's URL parser and tells whether a host is the local machine.
 * ParseHttpUrl gives up at the first step that fails, so a returned HttpUrl has a lower-case
 * scheme and a host that isn't empty. That host can go straight to IsLoopbackHost, which expects
 * IPv6 brackets to be still there.
 */
#include "platform/http/HttpUrl.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> Part(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    // The text belongs to libcurl, so it is copied and then released with curl_free. A part the
    // URL lacks and a failed read both give nullopt.
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string text(value);
    curl_free(value);
    return text;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view text) {
    // The library reads up to a NUL; an address holding one is not an address.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url) return std::nullopt;
    const std::string owned(text);
    // With no flags libcurl neither guesses nor adds a scheme, so "example.com/x" is refused here.
    if (curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), 0) != CURLUE_OK) return std::nullopt;
    auto scheme = Part(url.get(), CURLUPART_SCHEME);
    auto host = Part(url.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    std::transform(scheme->begin(), scheme->end(), scheme->begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (*scheme != "http" && *scheme != "https") return std::nullopt;
    return HttpUrl{*scheme, *host, Part(url.get(), CURLUPART_PATH).value_or("/")};
}

bool IsLoopbackHost(std::string_view host) {
    std::string lower(host);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "localhost" || lower == "[::1]") return true;
    in_addr address{};
    return inet_pton(AF_INET, lower.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace platform
