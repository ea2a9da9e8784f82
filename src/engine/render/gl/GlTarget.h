// Where a camera draws: a multisampled colour and depth framebuffer, and the
// single-sampled texture it is resolved into for reading and display.
#pragma once

#include <epoxy/gl.h>

#include "engine/render/RgbImage.h"

namespace engine::gl {

class GlTarget {
public:
    GlTarget() = default;
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Reallocates only when the size or the samples change.
    void Prepare(int width, int height, int samples);
    void BindForDrawing() const;
    void Resolve() const;
    // Copies the resolved picture into another framebuffer (0: the window).
    void BlitTo(unsigned framebuffer, int toWidth, int toHeight) const;
    RgbImage Read() const;
    bool Drawn() const { return drawn; }
    void MarkDrawn() { drawn = true; }

private:
    void Release();

    int width = 0;
    int height = 0;
    int samples = 0;
    bool drawn = false;
    GLuint multisampled = 0;
    GLuint renderbuffers[2] = {};  // colour, depth
    GLuint resolved = 0;
    GLuint resolvedTexture = 0;
};

}  // namespace engine::gl
