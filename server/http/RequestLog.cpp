#include "server/http/RequestLog.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

namespace vestiqora::server {

namespace {

struct Current {
    std::optional<std::chrono::steady_clock::time_point> start;
    std::string reason;
};
thread_local Current current;

std::string Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    char tail[8];
    std::snprintf(tail, sizeof tail, ".%03dZ", int(ms));
    return std::string(text, n) + tail;
}

std::string Dump(const nlohmann::ordered_json& line) {
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void RequestLog::Begin() { current = {std::chrono::steady_clock::now(), ""}; }

void RequestLog::Note(const std::string& reason) { current.reason = reason; }

void RequestLog::Write(const httplib::Request& request, const httplib::Response& response) {
    double ms = 0;
    if (current.start) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *current.start)
                 .count();
    }
    nlohmann::ordered_json line = {{"time", Now()},
                                   {"method", request.method},
                                   {"path", request.path},
                                   {"status", response.status},
                                   {"duration_ms", std::round(ms * 1000) / 1000}};
    if (!current.reason.empty()) line["reason"] = current.reason;
    current = {};
    const std::string text = Dump(line);
    std::lock_guard lock(mutex_);
    out_ << text << '\n' << std::flush;
}

void RequestLog::Event(const std::string& message) {
    const std::string text = Dump({{"time", Now()}, {"event", message}});
    std::lock_guard lock(mutex_);
    out_ << text << '\n' << std::flush;
}

}  // namespace vestiqora::server
