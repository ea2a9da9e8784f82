#include "engine/host/Host.h"

#include "engine/host/EngineComponents.h"
#include "engine/runtime/Logger.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"
#include "platform/log/PlatformLog.h"

namespace engine {

Host::Host(ResourceStore& store, Clock& frameClock)
    : SceneHost(store, frameClock), events(std::make_unique<EventSystem>(*this)) {
    AttachInput(input, *events);
    RegisterEngineComponents(*this);
    // Device services report through the same log as everything else.
    platform::SetLogHandler(+[](platform::LogSeverity severity, std::string_view message) {
        if (severity == platform::LogSeverity::Error)
            Logger::LogError(message);
        else
            Logger::LogWarning(message);
    });
}

Host::~Host() { UnloadEverything(); }

void Host::RunFrame() {
    BeginFrame();
    if (Lockstep()) Scenes().FinishBackgroundWork();
    MainThread().Drain();
    std::vector<Handle<Component>> live = LiveComponents();
    UpdateComponents(live);
    const Time& time = GetTime();
    Routines().ResumeFrame(time.frameCount, time.time);
    LateUpdateComponents(live);
    Scenes().Update();
    Render();
    Routines().ResumeEndOfFrame(time.frameCount, time.time);
    FlushDestroyed();
    WaitOutFrame();
}

void Host::RunFrames(int count) {
    for (int i = 0; i < count && !QuitRequested(); ++i) RunFrame();
}

void Host::BeginFrame() {
    AdvanceTime();
    input.ApplyQueuedEvents();
    // Touches on the UI are claimed before the recognizers see them, against
    // rects laid out for this frame.
    UiLayout::Run(*this, glm::vec2(ScreenSize()));
    events->Process();
    input.DispatchGestures();
}

}  // namespace engine
