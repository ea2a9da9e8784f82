// A surfaceless EGL display and desktop OpenGL 3.3 core context on Mesa:
// rendering needs no display server, only off-screen framebuffers.
#pragma once

#include <epoxy/egl.h>

#include <memory>

#include "engine/render/GraphicsContext.h"

namespace engine::gl {

class EglContext final : public GraphicsContext {
public:
    // nullptr after logging (with the EGL error code) when no context can be made.
    static std::unique_ptr<EglContext> Create();

    ~EglContext() override;
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    void MakeCurrent() override;

private:
    EglContext(EGLDisplay display, EGLContext context) : display(display), context(context) {}

    EGLDisplay display;
    EGLContext context;
};

}  // namespace engine::gl
