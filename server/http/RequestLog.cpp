#include "server/http/RequestLog.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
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

// text as a JSON string. Plain ASCII (what methods, paths and reasons
// nearly always are) is copied as it is; anything else goes through the
// JSON library, which escapes it and replaces invalid UTF-8.
void AppendString(std::string& out, std::string_view text) {
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    if (!plain) {
        out += Dump(std::string(text));
        return;
    }
    out += '"';
    out += text;
    out += '"';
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
    // Written by hand: the line is made for every request, and building it
    // as a JSON document took about a tenth of a small request's CPU time.
    std::string text = R"({"time":")" + Now() + R"(","method":)";
    AppendString(text, request.method);
    text += R"(,"path":)";
    AppendString(text, request.path);
    text += R"(,"status":)" + std::to_string(response.status) + R"(,"duration_ms":)";
    char number[32];
    const auto end = std::to_chars(number, number + sizeof number, std::round(ms * 1000) / 1000).ptr;
    text.append(number, end);
    if (!current.reason.empty()) {
        text += R"(,"reason":)";
        AppendString(text, current.reason);
    }
    text += '}';
    current = {};
    std::lock_guard lock(mutex_);
    out_ << text << '\n' << std::flush;
}

void RequestLog::Event(const std::string& message) {
    const std::string text = Dump({{"time", Now()}, {"event", message}});
    std::lock_guard lock(mutex_);
    out_ << text << '\n' << std::flush;
}

}  // namespace vestiqora::server
