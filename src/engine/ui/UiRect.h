// An axis-aligned rectangle in screen pixels (origin bottom-left, y up).
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    // The overlap of both; empty (size <= 0) when they do not meet.
    UiRect Intersect(const UiRect& other) const {
        return {glm::max(min, other.min), glm::min(max, other.max)};
    }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace engine
