// The device's clock: the current time (UTC), which names pictures and
// stamps rewards. Tests give their own.
#pragma once

#include <chrono>

namespace platform {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace platform
