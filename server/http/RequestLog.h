// One JSON line per request: time, method, path, status, duration and, for a
// refusal or failure, a short reason of the server's own. Never a body, a
// header or a token. The request's start and reason live with the request's
// thread between the routing hook and the logger.
#pragma once

#include <mutex>
#include <ostream>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace vestiqora::server {

class RequestLog {
public:
    explicit RequestLog(std::ostream& out) : out_(out) {}

    // Called when a request is routed (before its body is read).
    static void Begin();
    // The reason noted for this thread's current request.
    static void Note(const std::string& reason);

    void Write(const httplib::Request& request, const httplib::Response& response);
    // A line of the server's own (start, stop), same form.
    void Event(const std::string& message);

private:
    std::mutex mutex_;
    std::ostream& out_;
};

}  // namespace vestiqora::server
