// Where a camera draws: a multisampled colour and depth framebuffer, and the
// single-sampled texture it is resolved into for reading and display.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "engine/render/RgbImage.h"
#include "engine/render/gl/PixelRect.h"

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
    int Width() const { return width; }
    int Height() const { return height; }
    int Samples() const { return samples; }
    bool SameShapeAs(const GlTarget& other) const {
        return multisampled && width == other.width && height == other.height && samples == other.samples;
    }
    PixelRect Whole() const { return {0, 0, width, height}; }
    // Every sample of colour and depth in area from a target of the same shape.
    void CopySamplesFrom(const GlTarget& other, const PixelRect& area) const;
    // The samples of area into the single-sampled picture; the rest of it
    // keeps what it holds.
    void Resolve(const PixelRect& area) const;
    void Resolve() const { Resolve(Whole()); }
    // The single-sampled picture, for what is drawn over it after Resolve.
    void BindResolvedForDrawing() const;
    // Copies the resolved picture into another framebuffer (0: the window).
    void BlitTo(unsigned framebuffer, int toWidth, int toHeight) const;
    RgbImage Read() const;
    bool Drawn() const { return drawn; }
    void MarkDrawn();
    // A number for the picture last drawn, unique among all targets, so a
    // viewer can tell a new picture from one it showed.
    std::uint64_t Picture() const { return picture; }

private:
    void Release();

    int width = 0;
    int height = 0;
    int samples = 0;
    bool drawn = false;
    std::uint64_t picture = 0;
    GLuint multisampled = 0;
    GLuint renderbuffers[2] = {};  // colour, depth
    GLuint resolved = 0;
    GLuint resolvedTexture = 0;
};

}  // namespace engine::gl
