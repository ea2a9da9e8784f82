// Pan and pinch recognizers fed with plain touches, frame by frame, as the
// dispatcher feeds them: states, touch-count limits, focus deltas (y up)
// and the pinch multiplier.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/input/GestureDispatcher.h"
#include "engine/input/PanGestureRecognizer.h"
#include "engine/input/PinchGestureRecognizer.h"
#include "engine/input/TouchSet.h"

namespace {

using engine::GestureRecognizer;
using engine::GestureState;
using engine::PanGestureRecognizer;
using engine::PinchGestureRecognizer;
using Kind = engine::TouchSet::EventKind;

// A snapshot taken inside the callback. It has to be a copy, since the recognizer's state and
// deltas change with the next update.
struct Update {
    GestureState state;
    float dx, dy;
};

// Records every state update of a recognizer.
struct Recorder {
    std::vector<Update> updates;
    std::vector<float> multipliers;  // pinch, executing updates only

    // The callback replaces an earlier one and captures this recorder's address, so the recorder
    // must stay in place while the recognizer is still being fed.
    void Listen(GestureRecognizer& recognizer) {
        recognizer.StateUpdated = [this](GestureRecognizer& r) {
            updates.push_back({r.State(), r.DeltaX(), r.DeltaY()});
            // The cast gives null for a pan, which therefore records no multiplier. The began
            // update is skipped, so the first entry is the first ratio that a user of the pinch
            // would act on.
            if (auto* pinch = dynamic_cast<PinchGestureRecognizer*>(&r);
                pinch && r.State() == GestureState::Executing)
                multipliers.push_back(pinch->ScaleMultiplier());
        };
    }
    std::vector<GestureState> States() const {
        std::vector<GestureState> out;
        for (const auto& u : updates) out.push_back(u.state);
        return out;
    }
    // Movement of began and ended updates is left out, so the sum is what code acting only on
    // executing updates would have moved by.
    glm::vec2 ExecutingTotal() const {
        glm::vec2 sum(0.0f);
        for (const auto& u : updates)
            if (u.state == GestureState::Executing) sum += glm::vec2(u.dx, u.dy);
        return sum;
    }
};

// Fingers moved by the test; Frame() applies the queued events and feeds
// the dispatcher, as the start of a host frame does.
class Fingers {
public:
    explicit Fingers(engine::GestureDispatcher& dispatcher) : dispatcher(dispatcher) {}
    void Down(int id, glm::vec2 p) { Event(Kind::Down, id, p); }
    void MoveTo(int id, glm::vec2 p) { Event(Kind::Move, id, p); }
    // Relative to the last position queued, even if no frame has applied it yet, so several calls
    // before one frame add up.
    void MoveBy(int id, glm::vec2 d) { Event(Kind::Move, id, at[id] + d); }
    // Lifts where the finger last was, so the release adds no movement of its own.
    void Up(int id) { Event(Kind::Up, id, at[id]); }
    // The queued events must be applied first, or the dispatcher would work from the touches of
    // the frame before.
    void Frame() {
        set.Apply();
        dispatcher.Update(set.Active(), {});
    }

private:
    void Event(Kind kind, int id, glm::vec2 p) {
        at[id] = p;
        set.Queue(kind, id, p);
    }
    engine::GestureDispatcher& dispatcher;
    engine::TouchSet set;
    std::map<int, glm::vec2> at;
};

// The dispatcher is given a recognizer's address, so callers keep the result in a variable and
// register that.
PanGestureRecognizer MakePan(int minimum, int maximum) {
    PanGestureRecognizer pan;
    pan.MinimumNumberOfTouchesToTrack = minimum;
    pan.MaximumNumberOfTouchesToTrack = maximum;
    return pan;
}

class GestureTest : public ::testing::Test {
protected:
    // Must stay declared before the fingers, which hold a reference to it.
    engine::GestureDispatcher dispatcher;
    Fingers fingers{dispatcher};
};

TEST_F(GestureTest, AOneFingerDragBeginsExecutesAndEndsReportingEveryPixel) {
    auto drag = MakePan(1, 1);
    Recorder rec;
    rec.Listen(drag);
    dispatcher.AddGesture(&drag);

    fingers.Down(1, {500, 800});
    fingers.Frame();
    EXPECT_TRUE(rec.updates.empty()) << "a press alone is not a drag";
    // The first move brings both the began and the first executing update, so four moves give six
    // states once the end is counted. The total is 4 * (25, -5) = (100, -20), with nothing lost to
    // the beginning.
    for (int i = 0; i < 4; ++i) {
        fingers.MoveBy(1, {25, -5});  // right and down, y up
        fingers.Frame();
    }
    fingers.Up(1);
    fingers.Frame();

    EXPECT_EQ(rec.States(),
              (std::vector{GestureState::Began, GestureState::Executing, GestureState::Executing,
                           GestureState::Executing, GestureState::Executing, GestureState::Ended}));
    EXPECT_EQ(rec.updates.front().dx, 0.0f) << "the began update carries no movement";
    EXPECT_EQ(rec.ExecutingTotal(), glm::vec2(100, -20));
    // The return to possible happens without a callback, which is why it is not among the recorded
    // states.
    EXPECT_EQ(drag.State(), GestureState::Possible);
}

TEST_F(GestureTest, MovementBelowTheThresholdDoesNotBeginButCountsOnceItDoes) {
    auto drag = MakePan(1, 1);
    drag.ThresholdPixels = 10.0f;
    Recorder rec;
    rec.Listen(drag);
    dispatcher.AddGesture(&drag);

    fingers.Down(1, {0, 0});
    fingers.Frame();
    // 6 pixels are below the threshold of 10, so nothing is reported yet.
    fingers.MoveTo(1, {6, 0});
    fingers.Frame();
    EXPECT_TRUE(rec.updates.empty());
    fingers.MoveTo(1, {12, 0});
    fingers.Frame();
    EXPECT_EQ(rec.States(), (std::vector{GestureState::Began, GestureState::Executing}));
    // All 12 pixels since the press are reported, not just the 6 of the last move or the 2 beyond
    // the threshold.
    EXPECT_EQ(rec.ExecutingTotal(), glm::vec2(12, 0));
}

TEST_F(GestureTest, TooManyFingersEndTheDragAndFailItUntilEveryFingerIsUp) {
    auto drag = MakePan(1, 1);
    Recorder rec;
    rec.Listen(drag);
    dispatcher.AddGesture(&drag);

    fingers.Down(1, {0, 0});
    fingers.Frame();
    fingers.MoveBy(1, {10, 0});
    fingers.Frame();
    // A second finger exceeds the maximum of one. The drag ends and then fails in the same frame,
    // so a listener hears of the end before the failure.
    fingers.Down(2, {300, 0});
    fingers.Frame();
    EXPECT_EQ(rec.States(), (std::vector{GestureState::Began, GestureState::Executing, GestureState::Ended,
                                         GestureState::Failed}));
    // Emptied so that the check below sees only what the remaining finger causes.
    rec.updates.clear();

    // The finger left over from a pinch does not orbit.
    fingers.Up(2);
    fingers.Frame();
    // The touch count is back within limits, yet the recognizer stays failed because this finger
    // has been down the whole time.
    fingers.MoveBy(1, {50, 0});
    fingers.Frame();
    EXPECT_TRUE(rec.updates.empty());

    // With the last finger up the failure is cleared, and a new finger can begin a drag in the
    // usual way.
    fingers.Up(1);
    fingers.Frame();
    fingers.Down(3, {0, 0});
    fingers.Frame();
    fingers.MoveBy(3, {20, 0});
    fingers.Frame();
    EXPECT_EQ(rec.States(), (std::vector{GestureState::Began, GestureState::Executing}));
}

TEST_F(GestureTest, ATwoToThreeFingerPanIgnoresOneFingerAndAFingerAddedDoesNotJump) {
    auto pan = MakePan(2, 3);
    Recorder rec;
    rec.Listen(pan);
    dispatcher.AddGesture(&pan);

    fingers.Down(1, {100, 100});
    fingers.Frame();
    // These 40 pixels are made with too few fingers and must not turn up in the totals later.
    fingers.MoveBy(1, {0, 40});
    fingers.Frame();
    EXPECT_TRUE(rec.updates.empty()) << "one finger is below the minimum";

    // Finger 1 is now at (100, 140), so the pair starts level with its focus at (150, 140).
    fingers.Down(2, {200, 140});
    fingers.Frame();
    fingers.MoveBy(1, {0, 30});
    fingers.MoveBy(2, {0, 30});
    fingers.Frame();
    // Both fingers rise by 30, so their focus does too.
    EXPECT_EQ(rec.ExecutingTotal(), glm::vec2(0, 30));

    // A third finger far away moves the focus by 100 pixels: no update.
    fingers.Down(3, {450, 170});
    // The mean x goes from (100 + 200) / 2 = 150 to (100 + 200 + 450) / 3 = 250. The recognizer
    // must measure from the new focus on, or this jump would be reported as a pan.
    fingers.Frame();
    EXPECT_EQ(rec.ExecutingTotal(), glm::vec2(0, 30));
    for (int id : {1, 2, 3}) fingers.MoveBy(id, {0, 12});
    fingers.Frame();
    // Three fingers moving by 12 move the focus by 12, added to the earlier 30.
    EXPECT_EQ(rec.ExecutingTotal(), glm::vec2(0, 42));
    EXPECT_EQ(pan.State(), GestureState::Executing);

    fingers.Up(3);
    fingers.Frame();
    EXPECT_EQ(pan.State(), GestureState::Executing) << "two fingers are still in range";
    // One finger is left, below the minimum of two, so the pan ends.
    fingers.Up(2);
    fingers.Frame();
    EXPECT_EQ(rec.States().back(), GestureState::Ended);
}

TEST_F(GestureTest, APinchReportsTheRatioOfEachUpdateToThePreviousOne) {
    PinchGestureRecognizer pinch;
    Recorder rec;
    rec.Listen(pinch);
    dispatcher.AddGesture(&pinch);

    fingers.Down(1, {400, 900});
    fingers.Down(2, {600, 900});  // 200 apart
    fingers.Frame();
    fingers.MoveTo(2, {650, 900});  // 250
    fingers.Frame();
    fingers.MoveTo(2, {525, 900});  // 125
    fingers.Frame();
    ASSERT_EQ(rec.multipliers.size(), 2u);
    EXPECT_FLOAT_EQ(rec.multipliers[0], 1.25f);
    // 125 / 250, measured against the previous update. Against the starting distance it would be
    // 125 / 200 = 0.625.
    EXPECT_FLOAT_EQ(rec.multipliers[1], 0.5f);
    EXPECT_EQ(rec.States().front(), GestureState::Began);
}

TEST_F(GestureTest, APinchWithZoomSpeedAmplifiesTheRatio) {
    PinchGestureRecognizer pinch;
    pinch.ZoomSpeed = 3.0f;
    Recorder rec;
    rec.Listen(pinch);
    dispatcher.AddGesture(&pinch);

    fingers.Down(1, {0, 0});
    fingers.Down(2, {100, 0});
    fingers.Frame();
    fingers.MoveTo(2, {110, 0});
    fingers.Frame();
    ASSERT_EQ(rec.multipliers.size(), 1u);
    // The distance grows from 100 to 110, a ratio of 1.1, and its excess of 0.1 is added three
    // times over: 1.4.
    EXPECT_NEAR(rec.multipliers[0], 1.1f + 0.1f * 3.0f, 1e-5f);
}

TEST(PinchAmplifyTest, LimitsAmplifiesAndLimitsAgain) {
    struct Case {
        // The ratio is first held to 0.25 to 4, then becomes ratio + (ratio - 1) * speed, and is
        // held to the same range again. A speed of 1 bypasses the formula, which would otherwise
        // turn 1.2 into 1.4.
        float ratio, zoomSpeed, expected;
    } cases[] = {
        {1.2f, 1.0f, 1.2f},   // speed 1 leaves the ratio alone
        {10.0f, 1.0f, 4.0f},  // limited to 4
        {0.1f, 1.0f, 0.25f},  // limited to 0.25
        {1.2f, 3.0f, 1.8f},   // 1.2 + 0.2 * 3
        {0.9f, 3.0f, 0.6f},   // 0.9 - 0.1 * 3
        {0.8f, 8.0f, 0.25f},  // 0.8 - 0.2 * 8 = -0.8, limited again
        {2.0f, 3.0f, 4.0f},   // 2 + 1 * 3 = 5, limited again
        {1.0f, 8.0f, 1.0f},   // no change stays no change
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PinchGestureRecognizer::Amplify(c.ratio, c.zoomSpeed), c.expected, 1e-5f)
            << "ratio " << c.ratio << " speed " << c.zoomSpeed;
}

TEST_F(GestureTest, APinchAndATwoFingerPanMayExecuteTogether) {
    auto pan = MakePan(2, 3);
    PinchGestureRecognizer pinch;
    Recorder panRec, pinchRec;
    panRec.Listen(pan);
    pinchRec.Listen(pinch);
    dispatcher.AddGesture(&pan);
    dispatcher.AddGesture(&pinch);

    fingers.Down(1, {0, 0});
    fingers.Down(2, {100, 0});
    fingers.Frame();
    // One finger goes straight up while the other also moves right, so the same frame holds both a
    // pan and a pinch.
    fingers.MoveTo(1, {0, 20});
    fingers.MoveTo(2, {120, 20});
    fingers.Frame();
    EXPECT_EQ(pan.State(), GestureState::Executing);
    EXPECT_EQ(pinch.State(), GestureState::Executing);
    // The focus moves from (50, 0) to (60, 20).
    EXPECT_EQ(panRec.ExecutingTotal(), glm::vec2(10, 20));
    // The distance grows from 100 to 120. Using at() makes an empty list throw instead of being
    // read out of bounds.
    EXPECT_FLOAT_EQ(pinchRec.multipliers.at(0), 1.2f);
}

TEST_F(GestureTest, TheDispatcherFeedsInOrderAndSkipsOneRemovedDuringTheFrame) {
    auto first = MakePan(1, 1);
    auto second = MakePan(1, 1);
    std::vector<int> order;
    first.StateUpdated = [&](GestureRecognizer& r) {
        order.push_back(1);
        // Removes a recognizer that comes later in the order while the dispatcher is still going
        // through this frame's list.
        if (r.State() == GestureState::Executing) dispatcher.RemoveGesture(&second);
    };
    second.StateUpdated = [&](GestureRecognizer&) { order.push_back(2); };
    dispatcher.AddGesture(&first);
    dispatcher.AddGesture(&second);
    dispatcher.AddGesture(&first);  // registering twice feeds once

    fingers.Down(1, {0, 0});
    fingers.Frame();
    fingers.MoveBy(1, {30, 0});
    fingers.Frame();
    // The two entries are the began and executing updates of the first recognizer. The second
    // would also have begun in this frame, so a 2 here would mean that it was fed after its
    // removal.
    EXPECT_EQ(order, (std::vector{1, 1}));
    EXPECT_FALSE(dispatcher.HasGesture(&second));
    EXPECT_EQ(second.State(), GestureState::Possible);
}

}  // namespace
