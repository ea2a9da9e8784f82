// An SDL2 window and the desktop OpenGL 3.3 core context that draws into it
// (double buffered, with depth and stencil); owns both and SDL's video
// subsystem reference.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <utility>

#include "engine/render/GraphicsContext.h"
#include "engine/render/sdl/WindowSettings.h"

struct SDL_Window;

namespace engine::sdl {

class SdlGlContext final : public GraphicsContext {
public:
    // nullptr after logging SDL's reason when there is no display or no
    // 3.3 core context.
    static std::unique_ptr<SdlGlContext> Create(const WindowSettings& settings);

    ~SdlGlContext() override;
    SdlGlContext(const SdlGlContext&) = delete;
    SdlGlContext& operator=(const SdlGlContext&) = delete;

    void MakeCurrent() override;
    std::optional<glm::ivec2> WindowSize() const override;
    void SwapBuffers() override;
    std::vector<WindowEvent> PollEvents() override;
    std::vector<std::string> TakeDrops() override { return std::exchange(drops, {}); }
    bool TakeDamage() override { return std::exchange(damaged, false); }
    void SetTextInput(bool on) override;

private:
    // SDL_GLContext is an opaque pointer; keeping it as one keeps SDL's
    // headers out of the engine's.
    SdlGlContext(SDL_Window* window, void* context) : window(window), context(context) {}
    std::vector<std::string> drops;

    // The desktop forms of two-finger gestures: the wheel pinches around the
    // pointer, a drag with Ctrl held pans with two fingers.
    struct DesktopGestures {
        bool pinching = false;
        glm::vec2 pinchCentre{0.0f};
        float pinchHalfSpan = 0.0f;
        int quietPolls = 0;  // polls since the wheel last turned
        bool panning = false;
    };
    void Wheel(float steps, glm::vec2 pointer, std::vector<WindowEvent>& events);
    void EndQuietPinch(std::vector<WindowEvent>& events);

    SDL_Window* window;
    void* context;
    DesktopGestures desktop;
    bool damaged = false;
    bool textInput = false;
};

}  // namespace engine::sdl
