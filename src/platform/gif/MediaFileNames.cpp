/*
 * Formats the local time and numbers repeats, remembering the last stamp separately for each form.
 */
#include "platform/gif/MediaFileNames.h"

#include <cstdio>

namespace platform {

std::string MediaFileNames::Stamp(LocalTime now, bool withMilliseconds) {
    using namespace std::chrono;
    const auto day = floor<days>(now);
    const year_month_day date(day);
    const hh_mm_ss time(now - day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u-%02d-%02d-%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    std::string stamp = text;
    if (withMilliseconds) {
        std::snprintf(text, sizeof text, "-%03d", static_cast<int>(time.subseconds().count()));
        stamp += text;
    }
    auto& last = withMilliseconds ? milliseconds : seconds;
    // Compares the bare stamp, not the numbered name, so a third call in the same second still
    // matches and gets " 3". Only the latest stamp is remembered: an older one coming back starts
    // again without a number.
    if (stamp == last.stamp) return stamp + " " + std::to_string(++last.count);
    last = {stamp, 1};
    return stamp;
}

}  // namespace platform
