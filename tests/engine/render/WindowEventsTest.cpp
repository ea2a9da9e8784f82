// What a window reports reaches the app in drawable pixels with y up: the
// mouse (as a touch), fingers, the back key and a close.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/input/WindowEvent.h"
#include "engine/render/sdl/SdlGlContext.h"

namespace {

using Kind = engine::WindowEvent::Kind;

TEST(WindowEvents, SdlEventsBecomeTouchesInDrawablePixelsWithYUp) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: DISPLAY is not set (run under xvfb-run -a)";
    engine::WindowSettings settings;
    settings.width = 200;
    settings.height = 100;
    settings.hidden = true;
    auto window = engine::sdl::SdlGlContext::Create(settings);
    if (!window) GTEST_SKIP() << "SDL cannot open a window here";
    const glm::ivec2 drawable = *window->WindowSize();
    window->PollEvents();  // whatever opening the window queued

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    SDL_PushEvent(&press);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    SDL_Event escape{};
    escape.type = SDL_KEYUP;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);

    const auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 4u);
    const glm::vec2 scale = glm::vec2(drawable) / glm::vec2(200, 100);
    EXPECT_EQ(events[0].kind, Kind::MouseDown);
    EXPECT_EQ(events[0].position, glm::vec2(10 * scale.x, drawable.y - 20 * scale.y));
    EXPECT_EQ(events[1].kind, Kind::FingerDown);
    EXPECT_EQ(events[1].finger, 3);
    EXPECT_EQ(events[1].position, glm::vec2(0.5f * drawable.x, 0.75f * drawable.y));
    EXPECT_EQ(events[2].kind, Kind::BackKey);
    EXPECT_EQ(events[3].kind, Kind::Quit);

    // On the input state: the mouse is a touch in the next frame, Escape the back key.
    engine::Input input;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(engine::ApplyWindowEvent(input, events[i]));
    EXPECT_FALSE(engine::ApplyWindowEvent(input, events[3])) << "a close asks to quit";
    input.ApplyQueuedEvents();
    ASSERT_EQ(input.MouseTouches().size(), 1u);
    EXPECT_EQ(input.MouseTouches()[0].position, events[0].position);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_TRUE(input.GetBackKeyUp());
}

// The desktop forms of two-finger gestures: the wheel pinches around the
// pointer and lets go once it rests; a Ctrl-drag pans with two fingers.
TEST(WindowEvents, WheelPinchesAndCtrlDragPansWithTwoFingers) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: DISPLAY is not set (run under xvfb-run -a)";
    engine::WindowSettings settings;
    settings.hidden = true;
    auto window = engine::sdl::SdlGlContext::Create(settings);
    if (!window) GTEST_SKIP() << "SDL cannot open a window here";
    window->PollEvents();

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2;
    SDL_PushEvent(&wheel);
    auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::FingerDown);
    EXPECT_EQ(events[1].kind, Kind::FingerDown);
    EXPECT_FLOAT_EQ(events[1].position.x - events[0].position.x, 200.0f);
    EXPECT_EQ(events[2].kind, Kind::FingerMove);
    EXPECT_NEAR(events[3].position.x - events[2].position.x, 200.0f * 1.21f, 0.01f) << "two steps of 10%";

    std::vector<engine::WindowEvent> later;
    for (int i = 0; i < 10 && later.empty(); ++i) later = window->PollEvents();
    ASSERT_EQ(later.size(), 2u) << "the fingers lift once the wheel rests";
    EXPECT_EQ(later[0].kind, Kind::FingerUp);

    SDL_SetModState(KMOD_LCTRL);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&press);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.state = SDL_BUTTON_LMASK;
    move.motion.x = 30;
    SDL_PushEvent(&move);
    SDL_Event release{};
    release.type = SDL_MOUSEBUTTONUP;
    release.button.button = SDL_BUTTON_LEFT;
    release.button.x = 30;
    SDL_PushEvent(&release);
    events = window->PollEvents();  // while Ctrl is still held
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(events.size(), 6u);
    for (std::size_t i = 0; i < 6; i += 2) {
        EXPECT_EQ(events[i].finger + 1, events[i + 1].finger);
        EXPECT_FLOAT_EQ(events[i + 1].position.x - events[i].position.x, 40.0f);
    }
    EXPECT_EQ(events[0].kind, Kind::FingerDown);
    EXPECT_EQ(events[2].kind, Kind::FingerMove);
    EXPECT_EQ(events[4].kind, Kind::FingerUp);
}

}  // namespace

namespace {

// Files and texts dropped on the window are kept for the app, in order,
// each once; they are no touches.
TEST(WindowEvents, DropsAreKeptForTheAppAndTakenOnce) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: DISPLAY is not set (run under xvfb-run -a)";
    engine::WindowSettings settings;
    settings.hidden = true;
    auto window = engine::sdl::SdlGlContext::Create(settings);
    if (!window) GTEST_SKIP() << "SDL cannot open a window here";
    window->PollEvents();
    window->TakeDrops();
    for (const auto& [type, text] :
         {std::pair{SDL_DROPFILE, "/tmp/card one.png"}, {SDL_DROPTEXT, "07PZZRFZ"}}) {
        SDL_Event drop{};
        drop.type = type;
        drop.drop.file = SDL_strdup(text);  // freed by the window, as SDL's own drops are
        SDL_PushEvent(&drop);
    }
    EXPECT_TRUE(window->PollEvents().empty());
    EXPECT_EQ(window->TakeDrops(), (std::vector<std::string>{"/tmp/card one.png", "07PZZRFZ"}));
    EXPECT_TRUE(window->TakeDrops().empty());
}

}  // namespace
