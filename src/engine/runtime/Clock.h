// The frame loop's source of time. The steady clock is the wall clock; the
// simulated clock moves only when told to, so runs without a display and
// tests see the same frame times every time.
#pragma once

#include <chrono>
#include <thread>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds
    virtual void SleepUntil(double seconds) = 0;
};

class SteadyClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void SleepUntil(double seconds) override {
        const double wait = seconds - Now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

class SimulatedClock final : public Clock {
public:
    double Now() const override { return now; }
    void SleepUntil(double seconds) override {
        if (seconds > now) now = seconds;
    }
    void Advance(double seconds) { now += seconds; }

private:
    double now = 0.0;
};

}  // namespace engine
