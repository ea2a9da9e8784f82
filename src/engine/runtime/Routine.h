// Routines: C++20 coroutines that wait for the next frame, the end of the
// frame or a span of (scaled) time, resumed by the host between frames.
//
//   engine::Routine Blink(GameObject& o) {
//       co_await engine::EndOfFrame{};
//       o.SetActive(false);
//       co_await engine::Seconds{0.5f};
//       o.SetActive(true);
//   }
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    float value;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds };

// Sole owner of a coroutine frame. The caller drives it: Resume, read Waiting and WaitSeconds, and
// Resume again once that wait is over, until Done.
class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type& promise;
        WaitKind kind;
        float seconds;
        bool await_ready() const noexcept { return false; }
        // Leaves the wait in the promise, where Waiting and WaitSeconds read it: after co_await
        // Seconds{0.5f} they give WaitKind::Seconds and 0.5.
        void await_suspend(HandleType) const noexcept {
            promise.wait = kind;
            promise.seconds = seconds;
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0.0f;

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        // Calling the coroutine runs none of its body; the first Resume does.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so done() can still be asked and
        // Reset is what destroys it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // An exception that leaves the body ends the program, so a routine has to catch its own.
        void unhandled_exception() noexcept { std::terminate(); }

        // With await_transform declared, co_await in a routine accepts just these three types;
        // anything else does not compile.
        WaitAwaiter await_transform(NextFrame) { return {*this, WaitKind::NextFrame, 0.0f}; }
        WaitAwaiter await_transform(EndOfFrame) { return {*this, WaitKind::EndOfFrame, 0.0f}; }
        WaitAwaiter await_transform(Seconds s) { return {*this, WaitKind::Seconds, s.value}; }
    };

    Routine() = default;
    explicit Routine(HandleType h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    WaitKind Waiting() const { return handle ? handle.promise().wait : WaitKind::None; }
    float WaitSeconds() const { return handle ? handle.promise().seconds : 0.0f; }
    // Runs the body up to its next wait or its end.
    void Resume() {
        if (!handle || handle.done()) return;
        // Cleared first, so that a body which ends without another wait reads as None and not as
        // the wait just finished.
        handle.promise().wait = WaitKind::None;
        handle.resume();
    }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    HandleType handle;
};

}  // namespace engine
