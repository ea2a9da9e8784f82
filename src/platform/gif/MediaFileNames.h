// Time-stamped names for captured media, from the local date and time:
// "yyyy-MM-dd-HH-mm-ss" or with milliseconds "yyyy-MM-dd-HH-mm-ss-fff". A
// stamp equal to the previous one of the same form gets " 2", " 3", ...
// appended, so two captures in the same instant never share a name.
#pragma once

#include <chrono>
#include <string>

namespace platform {

class MediaFileNames {
public:
    using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

    std::string Stamp(LocalTime now, bool withMilliseconds);

private:
    struct Last {
        std::string stamp;
        int count = 1;
    };
    Last seconds, milliseconds;
};

}  // namespace platform
