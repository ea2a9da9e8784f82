/*
 * Turns queued presses, moves and releases into touch phases, one frame per Apply. Apply offers
 * the queued events in order to ApplyEvent, which consumes an event or leaves it waiting; the
 * changed list tells it which ids already took one in this pass.
 */
#include "engine/input/TouchSet.h"

#include <algorithm>

namespace engine {

Touch* TouchSet::FindTouch(int id) {
    const auto it = std::ranges::find(touches, id, &Touch::id);
    return it == touches.end() ? nullptr : &*it;
}

void TouchSet::Apply() {
    // An ended touch stays visible for one frame and goes before new events apply, so a new press
    // can reuse its id.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& touch : touches) touch.phase = TouchPhase::Stationary;
    changed.clear();
    waiting.clear();
    for (const auto& event : queued)
        if (!ApplyEvent(event, changed)) waiting.push_back(event);
    queued.swap(waiting);
}

bool TouchSet::ApplyEvent(const Event& event, std::vector<int>& changedThisFrame) {
    if (std::ranges::find(changedThisFrame, event.id) != changedThisFrame.end()) {
        // Several moves in one frame merge into the last position.
        Touch* touch = FindTouch(event.id);
        // Down, Move and Up queued together take three frames: Began, Moved, Ended.
        if (event.kind != EventKind::Move || !touch || touch->phase != TouchPhase::Moved) return false;
        touch->position = event.position;
        return true;
    }
    Touch* touch = FindTouch(event.id);
    switch (event.kind) {
        case EventKind::Down:
            if (touch) return true;  // already down: a repeated press is ignored
            touches.push_back({event.id, event.position, TouchPhase::Began});
            break;
        case EventKind::Move:
            if (!touch) return true;  // a move without a press is ignored
            touch->position = event.position;
            touch->phase = TouchPhase::Moved;
            break;
        case EventKind::Up:
            if (!touch) return true;
            touch->position = event.position;
            touch->phase = TouchPhase::Ended;
            break;
    }
    changedThisFrame.push_back(event.id);
    return true;
}

}  // namespace engine
