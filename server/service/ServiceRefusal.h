// How the account service turns a request down. The HTTP layer maps each kind
// to a status code and a bare "error" reply; why is for the server's log.
#pragma once

#include <stdexcept>
#include <string>

namespace vestiqora::server {

enum class RefusalKind {
    BadRequest,    // the body is damaged or breaks the rules of a copy
    Unauthorized,  // no valid sign-in token
    Forbidden,     // the token's account is not the one the body names
};

struct ServiceRefusal : std::runtime_error {
    ServiceRefusal(RefusalKind refusal, const std::string& why) : std::runtime_error(why), kind(refusal) {}
    RefusalKind kind;
};

}  // namespace vestiqora::server
