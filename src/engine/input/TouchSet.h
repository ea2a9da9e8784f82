// The touches of one producer (fingers, or the mouse button): the events
// queued since the last frame and the touches they leave active.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class TouchSet {
public:
    enum class EventKind { Down, Move, Up };

    void Queue(EventKind kind, int id, glm::vec2 position) { queued.push_back({kind, id, position}); }

    // Drops the touches that ended last frame, marks the others stationary
    // and applies the queued events. A touch takes at most one event a
    // frame, so a press and release queued together still show a Began
    // frame and an Ended frame; the later events wait for the next frame.
    void Apply();

    const std::vector<Touch>& Active() const { return touches; }

private:
    struct Event {
        EventKind kind;
        int id;
        glm::vec2 position;
    };

    Touch* FindTouch(int id);
    // False when the event must wait for the next frame.
    bool ApplyEvent(const Event& event, std::vector<int>& changedThisFrame);

    std::vector<Event> queued;
    std::vector<Event> waiting;
    std::vector<int> changed;
    std::vector<Touch> touches;
};

}  // namespace engine
