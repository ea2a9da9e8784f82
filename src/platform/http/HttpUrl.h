// What the client accepts as an address: an absolute http or https URL, as
// the transport library itself parses it, so that the check and the request
// cannot disagree about the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct HttpUrl {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // an IPv6 address keeps its brackets
    std::string path;
};

// nullopt for anything but an absolute http(s) URL with a host.
std::optional<HttpUrl> ParseHttpUrl(std::string_view text);

// localhost, 127.0.0.0/8 and [::1]: plain HTTP never leaves the machine there.
bool IsLoopbackHost(std::string_view host);

}  // namespace platform
