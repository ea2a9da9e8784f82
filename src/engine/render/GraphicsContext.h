// An OpenGL 3.3 core context the renderer draws with: off-screen from EGL,
// or in a window from SDL2. Both give the same pixels for the same scene.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/WindowEvent.h"

namespace engine {

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    // Makes the context current on the calling (main) thread.
    virtual void MakeCurrent() = 0;
    // The window's drawable size in pixels; none off-screen, where the
    // default framebuffer shows nothing.
    virtual std::optional<glm::ivec2> WindowSize() const { return std::nullopt; }
    // Shows what was drawn into the default framebuffer.
    virtual void SwapBuffers() {}
    // What the window reported since the last call; nothing off-screen.
    virtual std::vector<WindowEvent> PollEvents() { return {}; }
    // Files and texts dropped on the window since the last call (paths for files).
    virtual std::vector<std::string> TakeDrops() { return {}; }
    // True once after the window system lost what the window showed
    // (uncovered, resized, restored), so it must be shown again.
    virtual bool TakeDamage() { return false; }
    // Text entry (the input method included) on or off: on while a text
    // field has the focus. Nothing off-screen.
    virtual void SetTextInput(bool) {}
};

}  // namespace engine
