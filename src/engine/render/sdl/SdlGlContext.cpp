/*
 * Opens an SDL window with an OpenGL 3.3 core context and translates SDL's event queue into
 * WindowEvents in drawable pixels with y up. Create sets everything up or returns null after
 * undoing the steps that succeeded; the destructor takes the same steps down in reverse.
 * PollEvents drains the queue once a call and also plays desktop gestures as touches: the wheel
 * becomes a two-finger pinch and a Ctrl-drag a two-finger pan. The desktop state carries these
 * gestures from one poll to the next.
 */
#include "engine/render/sdl/SdlGlContext.h"

#include <algorithm>
#include <cmath>
#include <string>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "engine/runtime/Logger.h"

namespace engine::sdl {
namespace {

// Returning nullptr_t lets Create return the result directly as an empty unique_ptr.
std::nullptr_t Fail(const std::string& step) {
    Logger::LogError("Cannot create an OpenGL 3.3 core context in a window: " + step + " failed (" +
                     SDL_GetError() + ")");
    return nullptr;
}

// Alpha is asked for so that the window's buffer has the format of the
// cameras' targets (RGBA8): a multisampled target can only be resolved
// into a buffer of its own format.
void RequestCoreProfile() {
    // These attributes are global to SDL and are read when the window and context are created, so
    // they have to be set before both. The reset drops values left by an earlier request.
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
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, WindowFlags(settings));
    if (!window) {
        // The message is logged before the cleanup, because further SDL calls could replace the
        // error text that Fail reads.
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
    // SDL starts with text entry on; it stays off until a field asks, so
    // that keys are not taken by an input method meanwhile.
    SDL_StopTextInput();
    return std::unique_ptr<SdlGlContext>(new SdlGlContext(window, context));
}

// The context is released and deleted while its window still exists, and the video subsystem that
// owns both goes last.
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

// Pixels, not window points: with high DPI allowed the drawable can be larger than the window.
std::optional<glm::ivec2> SdlGlContext::WindowSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

void SdlGlContext::SwapBuffers() { SDL_GL_SwapWindow(window); }

void SdlGlContext::SetTextInput(bool on) {
    if (on == textInput) return;
    textInput = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

namespace {

// Synthetic fingers of the desktop gestures, far from SDL's finger ids.
constexpr int kPinchFingers = 1000;
// The pinch takes ids 1000 and 1001, so the pan uses 1002 and 1003 and both gestures can be down
// at once.
constexpr int kPanFingers = 1002;
constexpr float kPinchStartHalfSpan = 100.0f;  // pixels
constexpr float kWheelStepScale = 1.1f;        // spread per wheel step
constexpr int kPinchEndsAfterQuietPolls = 8;   // frames without the wheel
constexpr float kPanFingerSpacing = 40.0f;

}  // namespace

void SdlGlContext::Wheel(float steps, glm::vec2 pointer, std::vector<WindowEvent>& events) {
    using Kind = WindowEvent::Kind;
    if (!desktop.pinching) {
        // The centre is fixed where the wheel first turned, so moving the pointer during the pinch
        // does not shift it. A pan in progress is carried over, as the assignment replaces the
        // whole state.
        desktop = {true, pointer, kPinchStartHalfSpan, 0, desktop.panning};
        events.push_back({Kind::FingerDown, kPinchFingers, pointer - glm::vec2(kPinchStartHalfSpan, 0)});
        events.push_back({Kind::FingerDown, kPinchFingers + 1, pointer + glm::vec2(kPinchStartHalfSpan, 0)});
    }
    desktop.quietPolls = 0;
    // A power makes steps in both directions cancel out and keeps the span above zero: two steps
    // give 100 * 1.21 = 121 pixels, one step back from there 110.
    desktop.pinchHalfSpan *= std::pow(kWheelStepScale, steps);
    const glm::vec2 half(desktop.pinchHalfSpan, 0);
    events.push_back({Kind::FingerMove, kPinchFingers, desktop.pinchCentre - half});
    events.push_back({Kind::FingerMove, kPinchFingers + 1, desktop.pinchCentre + half});
}

// The wheel has no release, so a pinch ends after a pause: the eighth quiet poll in a row lifts
// both fingers where they last were. Wheel sets the count back to 0.
void SdlGlContext::EndQuietPinch(std::vector<WindowEvent>& events) {
    if (!desktop.pinching || ++desktop.quietPolls < kPinchEndsAfterQuietPolls) return;
    const glm::vec2 half(desktop.pinchHalfSpan, 0);
    events.push_back({WindowEvent::Kind::FingerUp, kPinchFingers, desktop.pinchCentre - half});
    events.push_back({WindowEvent::Kind::FingerUp, kPinchFingers + 1, desktop.pinchCentre + half});
    desktop.pinching = false;
}

std::vector<WindowEvent> SdlGlContext::PollEvents() {
    using Kind = WindowEvent::Kind;
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const glm::ivec2 drawable = WindowSize().value_or(glm::ivec2(windowWidth, windowHeight));
    // Window coordinates (y down, in points) to drawable pixels, y up.
    const auto fromWindow = [&](int x, int y) {
        // With a 400 x 800 window on an 800 x 1600 drawable the scale is 2, so the point (100,
        // 200) becomes (200, 1600 - 400 = 1200). The lower bound of 1 avoids dividing by zero when
        // the window reports no size.
        const glm::vec2 scale =
            glm::vec2(drawable) / glm::vec2(std::max(windowWidth, 1), std::max(windowHeight, 1));
        return glm::vec2(float(x) * scale.x, float(drawable.y) - float(y) * scale.y);
    };
    // Finger coordinates are fractions of the window, y down.
    const auto fromFinger = [&](float x, float y) {
        return glm::vec2(x * float(drawable.x), (1.0f - y) * float(drawable.y));
    };
    std::vector<WindowEvent> events;
    // A Ctrl-drag moves two fingers side by side instead of the mouse.
    const auto panFingers = [&](Kind kind, glm::vec2 at) {
        // The second finger keeps a fixed distance to the right, so the pair moves without
        // spreading and cannot read as a pinch.
        events.push_back({kind, kPanFingers, at});
        events.push_back({kind, kPanFingers + 1, at + glm::vec2(kPanFingerSpacing, 0)});
    };
    // Peeking leaves the events in the queue, so the loop below still handles them.
    const bool wheelTurned = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEWHEEL, SDL_MOUSEWHEEL) > 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.push_back({Kind::Quit});
                break;
            case SDL_WINDOWEVENT:
                // The flag is raised here and not lowered, so damage seen in one poll lasts until
                // it is dealt with elsewhere.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    damaged = true;
                break;
            case SDL_TEXTINPUT:
                events.push_back({Kind::Text, 0, {}, e.text.text});
                break;
            case SDL_TEXTEDITING:
                events.push_back({Kind::Composition, 0, {}, e.edit.text});
                break;
            case SDL_KEYDOWN:
                // Key repeats are not filtered out, so holding Backspace goes on deleting.
                if (e.key.keysym.sym == SDLK_BACKSPACE) events.push_back({Kind::Backspace});
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    events.push_back({Kind::Return});
                break;
            case SDL_KEYUP:
                // Taken on release, which does not repeat, so holding the key down goes back once.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    events.push_back({Kind::BackKey});
                break;
            // Touch screens also report their fingers as a mouse; those
            // copies are left out so that a finger counts once.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                const glm::vec2 at = fromWindow(e.button.x, e.button.y);
                // Ctrl is looked at on the press alone. Once panning, the drag stays a pan until
                // the button is released, even if Ctrl is let go earlier, so the fingers that went
                // down also come up.
                if (e.type == SDL_MOUSEBUTTONDOWN && (SDL_GetModState() & KMOD_CTRL)) {
                    desktop.panning = true;
                    panFingers(Kind::FingerDown, at);
                } else if (e.type == SDL_MOUSEBUTTONUP && desktop.panning) {
                    desktop.panning = false;
                    panFingers(Kind::FingerUp, at);
                } else {
                    events.push_back(
                        {e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp, 0, at});
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                // Motion without the left button is dropped, so hovering produces no events.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                const glm::vec2 at = fromWindow(e.motion.x, e.motion.y);
                if (desktop.panning)
                    panFingers(Kind::FingerMove, at);
                else
                    events.push_back({Kind::MouseMove, 0, at});
                break;
            }
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                Wheel(e.wheel.preciseY, fromWindow(x, y), events);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Kind kind = e.type == SDL_FINGERDOWN ? Kind::FingerDown
                                  : e.type == SDL_FINGERUP ? Kind::FingerUp
                                                           : Kind::FingerMove;
                events.push_back(
                    {kind, static_cast<int>(e.tfinger.fingerId), fromFinger(e.tfinger.x, e.tfinger.y)});
                break;
            }
            case SDL_DROPFILE:
            case SDL_DROPTEXT:
                // SDL hands over ownership of this string, so it is copied into drops and then
                // freed. Dropped files and dropped text both arrive in this field and end up in
                // the same list.
                if (e.drop.file) {
                    drops.emplace_back(e.drop.file);
                    SDL_free(e.drop.file);
                }
                break;
            default:
                break;
        }
    }
    if (!wheelTurned) EndQuietPinch(events);
    return events;
}

}  // namespace engine::sdl
