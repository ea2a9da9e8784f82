// A rectangle of a framebuffer's pixels, from its lower left corner as GL
// counts them.
#pragma once

#include <algorithm>

namespace engine::gl {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The smallest rect holding both; an empty one adds nothing.
    PixelRect Union(const PixelRect& other) const {
        if (Empty()) return other;
        if (other.Empty()) return *this;
        const int left = std::min(x, other.x), bottom = std::min(y, other.y);
        const int right = std::max(x + width, other.x + other.width);
        const int top = std::max(y + height, other.y + other.height);
        return {left, bottom, right - left, top - bottom};
    }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace engine::gl
