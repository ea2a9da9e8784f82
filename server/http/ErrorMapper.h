// The one place where a failed request becomes a response: a refusal gets its
// status code (400, 401, 403), anything else 500, and every one the same bare
// reply ({"status":"error","data":""}, Base64). What went wrong goes to the
// server's log only: no database text or exception message reaches a client.
#pragma once

#include <exception>

namespace httplib {
struct Response;
}

namespace vestiqora::server {

void MapFailure(std::exception_ptr failure, httplib::Response& response);

// The reply body of every refused or failed request.
void SetErrorReply(httplib::Response& response, int status);

}  // namespace vestiqora::server
