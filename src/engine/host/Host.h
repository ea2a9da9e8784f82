// The scene host: the frame loop over the scenes, with the input state, the
// UI's event system and the engine's own component types registered.
//
// A frame: apply input, lay out the UI and hand the touches that go down on
// it to the event system, feed the gesture recognizers the others, drain the
// main-thread queue, Start and Update the components, resume routines waiting for a frame or for time,
// LateUpdate, advance scene loads, draw, resume end-of-frame routines, destroy what was marked, wait out the
// frame-rate cap.
#pragma once

#include <memory>

#include "engine/input/Input.h"
#include "engine/scene/SceneHost.h"

namespace engine {

class Host : public SceneHost {
public:
    Host(ResourceStore& resources, Clock& clock);
    ~Host();

    void RunFrame();
    void RunFrames(int count);

private:
    void BeginFrame();

    Input input;
    std::unique_ptr<EventSystem> events;
};

}  // namespace engine
