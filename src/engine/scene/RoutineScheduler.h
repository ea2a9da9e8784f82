// Keeps the running routines and resumes each at the point of the frame it
// waits for. A routine with an owner stops when the owner goes away.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class RoutineScheduler {
public:
    // Runs the routine to its first wait now; keeps it if it is not done.
    void Start(Routine routine, Component* owner, std::uint64_t frame, double time);
    void StopOwnedBy(const Component* owner);

    // After the frame's updates: routines waiting for a frame or for time.
    void ResumeFrame(std::uint64_t frame, double time);
    // After drawing: routines waiting for the end of the frame.
    void ResumeEndOfFrame(std::uint64_t frame, double time);

    std::size_t Count() const { return entries.size(); }
    void Clear() { entries.clear(); }

private:
    struct Entry {
        Routine routine;
        Handle<Component> owner;
        bool owned = false;
        bool finished = false;    // done or stopped; removed after the current pass
        std::uint64_t frame = 0;  // frame in which the current wait began
        double resumeAt = 0.0;
    };

    void Park(Entry& entry, std::uint64_t frame, double time);
    template <class Ready>
    void ResumeWhere(Ready ready, std::uint64_t frame, double time);

    void RemoveFinished();

    std::vector<Entry> entries;
    bool resuming = false;
};

}  // namespace engine
