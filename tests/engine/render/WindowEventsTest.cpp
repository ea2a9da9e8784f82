// What a window reports reaches the app in drawable pixels with y up: the
// mouse (as a touch), fingers, the back key and a close.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/WindowEvent.h"
#include "engine/render/sdl/SdlGlContext.h"

#include <SDL2/SDL.h>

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
    input.BeginFrame();
    ASSERT_EQ(input.MouseTouches().size(), 1u);
    EXPECT_EQ(input.MouseTouches()[0].position, events[0].position);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_TRUE(input.GetBackKeyUp());
}

}  // namespace
