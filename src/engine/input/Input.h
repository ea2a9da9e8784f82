// Per-frame input state. Producers (the window, session scripts, tests)
// queue events; the host applies them at the start of the next frame.
#pragma once

namespace engine {

class Input {
public:
    // The back key (Escape on desktop) was released.
    void QueueBackKeyRelease() { backQueued = true; }
    // True during the one frame after a queued release.
    bool GetBackKeyUp() const { return backUp; }

    void BeginFrame() {
        backUp = backQueued;
        backQueued = false;
    }

private:
    bool backQueued = false;
    bool backUp = false;
};

}  // namespace engine
