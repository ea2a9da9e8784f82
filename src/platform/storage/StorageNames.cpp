/*
 * Decides which names files in the data folder may have and builds the dated name a damaged file
 * is moved to, from the arguments alone.
 */
#include "platform/storage/StorageNames.h"

#include <cstdio>

namespace platform {

bool IsPlainFileName(std::string_view name) {
    // The explicit length 2 keeps the NUL in the searched set; a literal alone would end before
    // it.
    return !name.empty() && name.size() <= 200 && name.front() != '.' &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string AsideName(std::string_view name, std::chrono::system_clock::time_point when, int attempt) {
    using namespace std::chrono;
    // floor rounds toward earlier times, so the time of day below is never negative.
    const auto second = floor<seconds>(when);
    const auto day = floor<days>(second);
    const year_month_day date{day};
    const hh_mm_ss time{second - day};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    std::string aside = std::string(name) + ".damaged-" + stamp;
    if (attempt > 1) aside.append(1, '-').append(std::to_string(attempt));
    return aside;
}

}  // namespace platform
