#include "engine/render/sdl/SdlGlContext.h"

#include <algorithm>
#include <string>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "engine/runtime/Logger.h"

namespace engine::sdl {
namespace {

std::nullptr_t Fail(const std::string& step) {
    Logger::LogError("Cannot create an OpenGL 3.3 core context in a window: " + step + " failed (" +
                     SDL_GetError() + ")");
    return nullptr;
}

// Alpha is asked for so that the window's buffer has the format of the
// cameras' targets (RGBA8): a multisampled target can only be resolved
// into a buffer of its own format.
void RequestCoreProfile() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

Uint32 WindowFlags(const WindowSettings& settings) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    return flags;
}

}  // namespace

std::unique_ptr<SdlGlContext> SdlGlContext::Create(const WindowSettings& settings) {
    // The app is made for portrait phones; desktops ignore the hint.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init(SDL_INIT_VIDEO)");
    RequestCoreProfile();
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height, WindowFlags(settings));
    if (!window) {
        auto failure = Fail("SDL_CreateWindow");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return failure;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        auto failure = Fail("SDL_GL_CreateContext");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return failure;
    }
    return std::unique_ptr<SdlGlContext>(new SdlGlContext(window, context));
}

SdlGlContext::~SdlGlContext() {
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    // Only this subsystem: audio may still hold SDL.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlGlContext::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

std::optional<glm::ivec2> SdlGlContext::WindowSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

void SdlGlContext::SwapBuffers() { SDL_GL_SwapWindow(window); }

std::vector<WindowEvent> SdlGlContext::PollEvents() {
    using Kind = WindowEvent::Kind;
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const glm::ivec2 drawable = WindowSize().value_or(glm::ivec2(windowWidth, windowHeight));
    // Window coordinates (y down, in points) to drawable pixels, y up.
    const auto fromWindow = [&](int x, int y) {
        const glm::vec2 scale = glm::vec2(drawable) / glm::vec2(std::max(windowWidth, 1), std::max(windowHeight, 1));
        return glm::vec2(float(x) * scale.x, float(drawable.y) - float(y) * scale.y);
    };
    // Finger coordinates are fractions of the window, y down.
    const auto fromFinger = [&](float x, float y) {
        return glm::vec2(x * float(drawable.x), (1.0f - y) * float(drawable.y));
    };
    std::vector<WindowEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: events.push_back({Kind::Quit}); break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    events.push_back({Kind::BackKey});
                break;
            // Touch screens also report their fingers as a mouse; those
            // copies are left out so that a finger counts once.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                events.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp, 0,
                                  fromWindow(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                events.push_back({Kind::MouseMove, 0, fromWindow(e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Kind kind = e.type == SDL_FINGERDOWN ? Kind::FingerDown
                                  : e.type == SDL_FINGERUP ? Kind::FingerUp
                                                           : Kind::FingerMove;
                events.push_back({kind, static_cast<int>(e.tfinger.fingerId), fromFinger(e.tfinger.x, e.tfinger.y)});
                break;
            }
            default: break;
        }
    }
    return events;
}

}  // namespace engine::sdl
