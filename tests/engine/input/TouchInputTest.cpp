// Touch phases as producers queue them: each touch takes one event a frame,
// ended touches stay visible for exactly one frame, and the mouse button is
// a touch of its own that gestures see only when asked.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PanGestureRecognizer.h"

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;

// What the start of a host frame does with the input state (no UI here).
void NextFrame(Input& input) {
    // Applied first, so that gestures see the phases of this frame and not those of the last one.
    input.ApplyQueuedEvents();
    input.DispatchGestures();
}

// Drops ids and positions so that a whole frame can be compared with a short list of phases.
std::vector<TouchPhase> Phases(const std::vector<Touch>& touches) {
    std::vector<TouchPhase> out;
    for (const auto& t : touches) out.push_back(t.phase);
    return out;
}

TEST(TouchInputTest, QueuedEventsApplyAtTheNextFrameWithOnePhaseAFrame) {
    Input input;
    input.QueueTouchDown(7, {10, 20});
    EXPECT_TRUE(input.Touches().empty()) << "events wait for the frame start";

    NextFrame(input);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].id, 7);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);

    // A frame without an event for the finger turns its phase from began to stationary; the touch
    // itself stays.
    NextFrame(input);
    EXPECT_EQ(Phases(input.Touches()), std::vector{TouchPhase::Stationary});

    // Several moves in one frame end at the last position.
    input.QueueTouchMove(7, {15, 20});
    // Both moves are taken in one frame. They share a phase, so only the intermediate position is
    // lost, and no lag builds up behind a fast finger.
    input.QueueTouchMove(7, {30, 25});
    NextFrame(input);
    EXPECT_EQ(Phases(input.Touches()), std::vector{TouchPhase::Moved});
    EXPECT_EQ(input.Touches()[0].position, glm::vec2(30, 25));

    // The release has a position of its own, which becomes the touch's last one without a separate
    // move.
    input.QueueTouchUp(7, {31, 26});
    NextFrame(input);
    EXPECT_EQ(Phases(input.Touches()), std::vector{TouchPhase::Ended});
    EXPECT_EQ(input.Touches()[0].position, glm::vec2(31, 26));

    NextFrame(input);
    EXPECT_TRUE(input.Touches().empty()) << "an ended touch is gone the frame after";
}

TEST(TouchInputTest, APressAndReleaseQueuedTogetherStillShowBothPhases) {
    Input input;
    // The three events are queued before a frame runs. Applied together they would leave only the
    // release to be seen; spread out, they give one phase in each of three frames.
    input.QueueTouchDown(1, {5, 5});
    input.QueueTouchMove(1, {6, 5});
    input.QueueTouchUp(1, {7, 5});
    std::vector<TouchPhase> seen;
    // The fourth frame is there to catch an ended touch that lingers.
    for (int frame = 0; frame < 4; ++frame) {
        NextFrame(input);
        for (const auto& t : input.Touches()) seen.push_back(t.phase);
    }
    EXPECT_EQ(seen, (std::vector{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

TEST(TouchInputTest, StrayEventsWithoutAPressAreIgnored) {
    Input input;
    input.QueueTouchMove(3, {1, 1});
    input.QueueTouchUp(3, {1, 1});
    NextFrame(input);
    // A second frame would bring out a stray event that was held back instead of dropped.
    NextFrame(input);
    EXPECT_TRUE(input.Touches().empty());
}

TEST(TouchInputTest, TheMouseButtonIsATouchThatGesturesSeeOnlyWhenAsked) {
    Input input;
    engine::PanGestureRecognizer drag;
    int executing = 0;
    drag.StateUpdated = [&](engine::GestureRecognizer& r) {
        // Adds one for an executing update and nothing for the others.
        executing += r.State() == engine::GestureState::Executing;
    };
    input.Gestures().AddGesture(&drag);

    // Each event gets its own frame, and the extra one at the end lets the released touch
    // disappear before the next press.
    const auto dragMouse = [&] {
        input.QueueMouseDown({100, 100});
        NextFrame(input);
        input.QueueMouseMove({140, 100});
        NextFrame(input);
        input.QueueMouseUp({140, 100});
        NextFrame(input);
        NextFrame(input);
    };
    dragMouse();
    EXPECT_EQ(executing, 0);
    EXPECT_TRUE(input.Touches().empty()) << "the mouse is not a finger";

    // Set while the button is up, so the next press is seen as a finger from its beginning.
    input.Gestures().TreatMousePointerAsFinger = true;
    input.QueueMouseDown({100, 100});
    NextFrame(input);
    ASSERT_EQ(input.MouseTouches().size(), 1u);
    EXPECT_EQ(input.MouseTouches()[0].id, Input::kMouseTouchId);
    input.QueueMouseMove({140, 100});
    NextFrame(input);
    // The 40 pixels arrive in one frame, which brings the began update and a single executing one
    // that carries the whole distance.
    EXPECT_EQ(executing, 1);
    EXPECT_FLOAT_EQ(drag.DeltaX(), 40.0f);
}

TEST(TouchInputTest, AClaimedTouchIsHiddenFromGesturesUntilItEndsAndItsIdThenComesBack) {
    Input input;
    engine::PanGestureRecognizer drag;
    std::vector<engine::GestureState> states;
    drag.StateUpdated = [&](engine::GestureRecognizer& r) { states.push_back(r.State()); };
    input.Gestures().AddGesture(&drag);
    // The first frame is written out instead of calling NextFrame, because the claim must fall
    // between the two steps: the touch has been applied by then, but no gesture has seen it.
    const auto dragFinger = [&](bool claim) {
        input.QueueTouchDown(4, {100, 100});
        input.ApplyQueuedEvents();
        if (claim) input.Gestures().Claim(4);
        input.DispatchGestures();
        // Two moves of 40 pixels, enough to start a drag if the touch were not claimed.
        for (float x : {140.0f, 180.0f}) {
            input.QueueTouchMove(4, {x, 100});
            NextFrame(input);
        }
        // The claim lasts through the frame of the release, so the recognizer does not see the end
        // of a touch whose start was hidden from it.
        input.QueueTouchUp(4, {180, 100});
        NextFrame(input);
    };
    dragFinger(true);
    EXPECT_TRUE(states.empty()) << "no update of the claimed touch reaches the recognizer";
    EXPECT_FALSE(input.Gestures().IsClaimed(4)) << "the claim ends with the touch";
    // Reuses id 4, so a claim left behind by the first drag would keep this one hidden as well.
    dragFinger(false);
    EXPECT_FALSE(states.empty()) << "a new touch with the same id is not claimed";
}

TEST(TouchInputTest, TheBackKeyIsUpForOneFrame) {
    Input input;
    // Queued like a touch event: it shows only once a frame has started, and the next frame clears
    // it.
    input.QueueBackKeyRelease();
    EXPECT_FALSE(input.GetBackKeyUp());
    NextFrame(input);
    EXPECT_TRUE(input.GetBackKeyUp());
    NextFrame(input);
    EXPECT_FALSE(input.GetBackKeyUp());
}

}  // namespace
