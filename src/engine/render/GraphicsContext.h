// An OpenGL 3.3 core context the renderer draws with: off-screen from EGL
// today, from a window later. Both give the same pixels for the same scene.
#pragma once

namespace engine {

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    // Makes the context current on the calling (main) thread.
    virtual void MakeCurrent() = 0;
};

}  // namespace engine
