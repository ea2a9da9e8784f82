/*
 * Turns a request's end state into fixed text. The views point at string literals, so they never
 * dangle, and a value outside the enum gives "Unknown".
 */
#include "platform/http/HttpClient.h"

namespace platform {

std::string_view HttpRequestStateName(HttpRequestState state) {
    switch (state) {
        case HttpRequestState::Finished:
            return "Finished";
        case HttpRequestState::Error:
            return "Error";
        case HttpRequestState::Aborted:
            return "Aborted";
        case HttpRequestState::ConnectionTimedOut:
            return "ConnectionTimedOut";
        case HttpRequestState::TimedOut:
            return "TimedOut";
    }
    return "Unknown";
}

}  // namespace platform
