/*
 * Sets up a target's two framebuffers and moves pixels between them. Prepare has to come first,
 * since it gives them storage. A picture is then drawn after BindForDrawing, brought across by
 * Resolve and recorded by MarkDrawn. Read and BlitTo take their pixels from the single-sampled
 * side, so they show what the last Resolve left there. Framebuffer bindings are not restored, so a
 * caller that goes on drawing has to bind its target again.
 */
#include "engine/render/gl/GlTarget.h"

#include <algorithm>

#include "engine/runtime/Logger.h"

namespace engine::gl {

GlTarget::~GlTarget() { Release(); }

// GL ignores the name 0 when deleting, so this also works on a target that was never prepared. The
// names must go back to 0, because Prepare takes a non-zero multisampled as a sign of live
// storage.
void GlTarget::Release() {
    glDeleteFramebuffers(1, &multisampled);
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteFramebuffers(1, &resolved);
    glDeleteTextures(1, &resolvedTexture);
    multisampled = resolved = resolvedTexture = 0;
    renderbuffers[0] = renderbuffers[1] = 0;
    drawn = false;
}

void GlTarget::Prepare(int newWidth, int newHeight, int newSamples) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped before the comparison below: with a limit of 8, a request for 16 is stored as 8 and
    // matches next time, instead of reallocating on every call.
    newSamples = std::clamp(newSamples, 1, std::max(1, maxSamples));
    // An attachment without pixels would leave the framebuffer incomplete, so sizes of 0 or less
    // become 1.
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
    if (multisampled && newWidth == width && newHeight == height && newSamples == samples) return;
    Release();
    width = newWidth;
    height = newHeight;
    samples = newSamples;

    // Asking for one sample may give the smallest multisampled format; zero
    // is the one request for none.
    const GLsizei requested = samples > 1 ? samples : 0;
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, requested, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    // Colour and depth must have the same number of samples for the framebuffer to be complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, requested, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &multisampled);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Logger::LogError("Render target " + std::to_string(width) + "x" + std::to_string(height) +
                         " is incomplete");

    glGenTextures(1, &resolvedTexture);
    glBindTexture(GL_TEXTURE_2D, resolvedTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter reads mipmaps, which this texture does not have; sampling it
    // would fail without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedTexture, 0);
}

void GlTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled);
    glViewport(0, 0, width, height);
}

// Blits obey the scissor test, which the caller may have left on.
void GlTarget::Resolve(const PixelRect& area) const {
    if (area.Empty()) return;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    const int right = area.x + area.width, top = area.y + area.height;
    // The corners are given twice because a multisampled buffer can only be resolved between
    // rectangles of equal size.
    glBlitFramebuffer(area.x, area.y, right, top, area.x, area.y, right, top, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void GlTarget::CopySamplesFrom(const GlTarget& other, const PixelRect& area) const {
    if (area.Empty()) return;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, other.multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, multisampled);
    const int right = area.x + area.width, top = area.y + area.height;
    // Samples are copied one to one only between equal sample counts, and depth only between equal
    // formats and with GL_NEAREST. Prepare uses the same formats for every target, so the shape is
    // all the caller has to match.
    glBlitFramebuffer(area.x, area.y, right, top, area.x, area.y, right, top,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void GlTarget::MarkDrawn() {
    // Main thread only, like every GL call.
    static std::uint64_t pictures = 0;
    drawn = true;
    // Counted up before use, so the first picture is number 1 and 0 stays with targets never
    // drawn.
    picture = ++pictures;
}

void GlTarget::BindResolvedForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    glViewport(0, 0, width, height);
}

// OpenGL's rows run bottom to top; images run top to bottom.
RgbImage GlTarget::Read() const {
    if (!drawn) return {};
    RgbImage image{width, height, {}};
    const auto row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    // Rows of three-byte pixels are packed without padding. At width 5 a row takes 15 bytes; the
    // default alignment of 4 would step 16 and run past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgb.resize(bottomUp.size());
    // At height 4, GL's row 0 goes to image row 3 and its row 3 to image row 0.
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    image.rgb.begin() +
                        static_cast<std::ptrdiff_t>((static_cast<std::size_t>(height) - 1 - y) * row));
    return image;
}

void GlTarget::BlitTo(unsigned framebuffer, int toWidth, int toHeight) const {
    // From the single-sampled copy, so the window's pixel format need not
    // match the multisampled buffer's.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Colour only, since GL does not allow linear filtering, used here for differing sizes, on
    // depth.
    glBlitFramebuffer(0, 0, width, height, 0, 0, toWidth, toHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

}  // namespace engine::gl
