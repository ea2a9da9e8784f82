#include "engine/render/gl/EglContext.h"

#include <cstdio>
#include <string>

#include "engine/runtime/Logger.h"

namespace engine::gl {
namespace {

std::string ErrorCode() {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(eglGetError()));
    return text;
}

std::nullptr_t Fail(const std::string& step) {
    Logger::LogError("Cannot create an OpenGL 3.3 core context with EGL: " + step + " failed (EGL error " +
                     ErrorCode() + ")");
    return nullptr;
}

// The surfaceless platform needs no display server; EGL_DEFAULT_DISPLAY is
// the fallback where the Mesa extension is missing. eglGetPlatformDisplay
// itself is EGL 1.5, which cannot be known before a display exists, so the
// client extension's entry point is used.
EGLDisplay OpenDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const std::string extensions = clientExtensions ? clientExtensions : "";
    if (extensions.find("EGL_MESA_platform_surfaceless") != std::string::npos) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::unique_ptr<EglContext> EglContext::Create() {
    EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY) return Fail("eglGetPlatformDisplay");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return Fail("eglInitialize");
    if (!eglBindAPI(EGL_OPENGL_API)) return Fail("eglBindAPI(EGL_OPENGL_API)");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // Framebuffer objects are the only targets, so no config is needed.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return Fail("eglCreateContext");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        auto failure = Fail("eglMakeCurrent");
        eglDestroyContext(display, context);
        return failure;
    }
    return std::unique_ptr<EglContext>(new EglContext(display, context));
}

EglContext::~EglContext() {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    // The display is shared by every context of the process (EGL displays
    // are per process), so it stays initialised.
}

void EglContext::MakeCurrent() {
    if (eglGetCurrentContext() != context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

}  // namespace engine::gl
