// The frame loop on a simulated clock: frame durations under the cap, time
// scale, frames that overrun, the main-thread queue, quitting and the back key.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/HostFixture.h"

namespace {

using enginetest::HostFixture;
using enginetest::Probe;

// Runs the host frame by frame on a simulated clock and checks what each frame did to time, posted
// work, input and components. Tests set a frame rate, hook a probe's update or post work, then
// compare the clock and the recorded calls. Taken together they fix the order within a frame:
// posted work, updates, waiting routines, late updates.
class FrameLoopTest : public HostFixture {};

class FrameRateTest : public HostFixture, public ::testing::WithParamInterface<int> {};

TEST_P(FrameRateTest, EveryFrameLastsOneFrameDurationUnderTheCap) {
    const int rate = GetParam();
    host.GetTime().targetFrameRate = rate;
    const double duration = 1.0 / rate;
    std::vector<float> seenInUpdate;
    // Collects the delta as a component sees it in the middle of a frame, while the checks in the
    // loop below read it once the frame has ended.
    AddProbe(host.CreateObject("Timer"), "t").onUpdate = [&](Probe&) {
        seenInUpdate.push_back(host.GetTime().deltaTime);
    };

    for (int frame = 1; frame <= 10; ++frame) {
        host.RunFrame();
        const auto& time = host.GetTime();
        EXPECT_EQ(time.frameCount, static_cast<std::uint64_t>(frame));
        EXPECT_FLOAT_EQ(time.deltaTime, static_cast<float>(duration)) << "frame " << frame;
        EXPECT_FLOAT_EQ(time.unscaledDeltaTime, static_cast<float>(duration)) << "frame " << frame;
        // The first frame already counts in full: at 30 frames per second, game time and clock
        // both stand at 0.1 after frame 3.
        EXPECT_NEAR(time.time, frame * duration, 1e-9);
        EXPECT_NEAR(clock.Now(), frame * duration, 1e-9);
    }
    ASSERT_EQ(seenInUpdate.size(), 10u);
    for (float delta : seenInUpdate) EXPECT_FLOAT_EQ(delta, static_cast<float>(duration));
}

INSTANTIATE_TEST_SUITE_P(Caps, FrameRateTest, ::testing::Values(24, 30, 60));

TEST_F(FrameLoopTest, TimeScaleScalesGameTimeButNotUnscaledTime) {
    host.GetTime().targetFrameRate = 30;
    host.GetTime().timeScale = 0.5f;
    // Six frames of 1/30 s make 0.2 s unscaled, and the scale of 0.5 halves that to 0.1.
    host.RunFrames(6);
    const auto& time = host.GetTime();
    EXPECT_FLOAT_EQ(time.deltaTime, 1.0f / 60);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime, 1.0f / 30);
    EXPECT_NEAR(time.time, 0.1, 1e-9);
    EXPECT_NEAR(time.unscaledTime, 0.2, 1e-9);
}

TEST_F(FrameLoopTest, FrameThatOverrunsTheCapIsNotPaddedAndTheNextOneIsMeasured) {
    host.GetTime().targetFrameRate = 30;
    bool slow = false;
    AddProbe(host.CreateObject("Slow"), "s").onUpdate = [&](Probe&) {
        // Moves the clock in the middle of the update, as work of a quarter second would, well
        // past the 1/30 s cap.
        if (slow) clock.Advance(0.25);
    };
    host.RunFrames(2);

    slow = true;
    host.RunFrame();
    slow = false;
    const double afterSlow = clock.Now();
    host.RunFrame();
    // The delta measures the time since the previous frame began, so the slow frame's 0.25 s is
    // reported one frame later. That later frame itself still takes only 1/30 s on the clock.
    EXPECT_FLOAT_EQ(host.GetTime().deltaTime, 0.25f);
    EXPECT_NEAR(clock.Now(), afterSlow + 1.0 / 30, 1e-9);
    host.RunFrame();
    EXPECT_FLOAT_EQ(host.GetTime().deltaTime, 1.0f / 30);
}

TEST_F(FrameLoopTest, UncappedFramesLastWhatTheClockWasAdvancedBy) {
    // With -1 there is no cap to wait for, so the clock moves only when the test advances it.
    host.GetTime().targetFrameRate = -1;
    host.RunFrame();
    clock.Advance(0.05);
    host.RunFrame();
    EXPECT_FLOAT_EQ(host.GetTime().deltaTime, 0.05f);
    host.RunFrame();
    // Nothing advanced the clock since the last frame, so a delta of exactly zero is a valid
    // result.
    EXPECT_FLOAT_EQ(host.GetTime().deltaTime, 0.0f);
    EXPECT_NEAR(clock.Now(), 0.05, 1e-12);
}

TEST_F(FrameLoopTest, WorkPostedFromAnotherThreadRunsOnTheNextFrameInOrderOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            host.MainThread().Post([&, i] {
                ran.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            });
    });
    // Joining first puts all 100 posts in the queue before the frame, and leaves the vectors to
    // the main thread alone.
    worker.join();
    // Post only queues; nothing has run on the worker.
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(host.MainThread().Empty());

    host.RunFrame();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    for (const auto& id : ranOn) EXPECT_EQ(id, mainThread);
    EXPECT_TRUE(host.MainThread().Empty());
}

TEST_F(FrameLoopTest, WorkPostedWhileTheQueueDrainsWaitsForTheFollowingFrame) {
    std::vector<std::string> ran;
    host.MainThread().Post([&] {
        ran.push_back("first");
        // Posted during the drain, so it belongs to the next frame. Work that posts itself again
        // therefore cannot keep one frame from ending.
        host.MainThread().Post([&] { ran.push_back("second"); });
    });
    host.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    host.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FrameLoopTest, PostedWorkRunsBeforeTheFramesUpdates) {
    AddProbe(host.CreateObject("A"), "a");
    host.RunFrame();
    // Throws away what the object's first frame recorded, so the comparison covers the next frame
    // alone.
    journal.Take();
    host.MainThread().Post([&] { journal.Add("posted"); });
    host.RunFrame();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"posted", "a.Update"}));
}

TEST_F(FrameLoopTest, QuitEndsARunOfFramesAfterTheCurrentFrame) {
    AddProbe(host.CreateObject("A"), "a").onUpdate = [&](Probe&) {
        // Quitting inside the third update lets that frame finish, and the other seven of the ten
        // are not run.
        if (host.GetTime().frameCount == 3) host.Quit();
    };
    host.RunFrames(10);
    EXPECT_TRUE(host.QuitRequested());
    EXPECT_EQ(host.GetTime().frameCount, 3u);
}

TEST_F(FrameLoopTest, BackKeyReleaseIsSeenDuringExactlyOneFrame) {
    std::vector<bool> seen;
    AddProbe(host.CreateObject("A"), "a").onUpdate = [&](Probe&) {
        seen.push_back(host.GetInput().GetBackKeyUp());
    };
    host.RunFrame();
    // Queued between two frames: the second frame sees the release and the third no longer does.
    host.GetInput().QueueBackKeyRelease();
    host.RunFrames(2);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

}  // namespace

namespace {

// Records the order of its per-frame calls and of its routine's resumptions.
class Staged : public engine::Component {
public:
    explicit Staged(std::vector<std::string>& out) : calls(&out) {}
    engine::Routine Waiting() {
        for (;;) {
            // Waits before it records, so the frame that starts the routine adds no "routine"
            // entry.
            co_await engine::NextFrame{};
            calls->push_back("routine");
        }
    }

protected:
    void Start() override { StartCoroutine(Waiting()); }
    void Update() override { calls->push_back("Update"); }
    void LateUpdate() override { calls->push_back("LateUpdate"); }

private:
    // The list belongs to the test, so no frame may run after the test body has ended.
    std::vector<std::string>* calls;
};

TEST_F(FrameLoopTest, LateUpdateFollowsTheUpdatesAndTheFramesRoutines) {
    std::vector<std::string> calls;
    host.CreateObject("Staged").AddComponent<Staged>(calls);
    host.RunFrames(2);
    // Start launches the routine in the first frame, where it only begins to wait. In the second
    // it resumes between Update and LateUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"Update", "LateUpdate", "Update", "routine", "LateUpdate"}));
}

}  // namespace
