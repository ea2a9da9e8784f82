// An off-screen image a camera draws into instead of the screen: its size
// and multisampling. The renderer owns the GPU side.
#pragma once

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height, int antiAliasing = 4)
        : width(width), height(height), antiAliasing(antiAliasing) {}

    int width;
    int height;
    int antiAliasing;  // samples a pixel; 1 for none
};

}  // namespace engine
