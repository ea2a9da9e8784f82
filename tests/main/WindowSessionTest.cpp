// The app in a real window (a virtual display in CI): the mouse works the UI.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/core/GameContext.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "main/Runner.h"
#include "support/IsolatedRunnerOptions.h"
#include "support/TempDir.h"

namespace {

void PushMouseButton(Uint32 type, glm::ivec2 windowPoint) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = windowPoint.x;
    event.button.y = windowPoint.y;
    SDL_PushEvent(&event);
}

TEST(WindowSession, AClickOnTheStartButtonOpensTheDressingScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: DISPLAY is not set (run under xvfb-run -a)";
    testsupport::TempDir data;
    vestiqora::RunnerOptions options = testsupport::IsolatedRunnerOptions(data);
    options.headless = false;  // in a window
    vestiqora::StyleDB::UnloadDB();
    vestiqora::Runner runner(options);
    ASSERT_TRUE(runner.Start());
    runner.RunFrames(3);
    auto* context = runner.Context();
    ASSERT_NE(context, nullptr);
    // A first run opens on the agreement; declining it leaves the title.
    ASSERT_EQ(context->GetStateManager()->GetCurrentState()->stateName, "UserAgree");
    context->HandleUIMessage("UserAgreeNO");
    runner.RunFrames(1);
    ASSERT_EQ(context->GetStateManager()->GetCurrentState()->stateName, "Title");

    ASSERT_TRUE(context->titlePanel);
    auto* play = context->titlePanel->Find("PlayButton");
    ASSERT_NE(play, nullptr);
    // Window points count from the top; without display scaling they are
    // the drawable's pixels.
    const glm::vec2 centre = engine::RectTransform::ScreenRectOf(*play).Center();
    const glm::ivec2 point(static_cast<int>(centre.x),
                           runner.GetHost().ScreenSize().y - static_cast<int>(centre.y));
    PushMouseButton(SDL_MOUSEBUTTONDOWN, point);
    runner.RunFrames(1);
    PushMouseButton(SDL_MOUSEBUTTONUP, point);
    runner.RunFrames(3);
    EXPECT_EQ(context->GetStateManager()->GetCurrentState()->stateName, "Play");
    vestiqora::StyleDB::UnloadDB();
}

}  // namespace
