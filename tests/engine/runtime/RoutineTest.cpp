// Routines: where in the frame each kind of wait resumes, how scaled time
// drives timed waits, and when a routine stops because of its owner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/HostFixture.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Handle.h"

namespace {

using enginetest::HostFixture;
using enginetest::Journal;
using enginetest::Probe;
using Entries = std::vector<std::string>;
using engine::GameObject;

// The journal is used by reference after the wait, so it must outlive the routine.
engine::Routine AfterNextFrame(Journal& journal) {
    journal.Add("r.first");
    co_await engine::NextFrame{};
    journal.Add("r.second");
}

engine::Routine AtEndOfFrame(Journal& journal) {
    journal.Add("r.first");
    co_await engine::EndOfFrame{};
    journal.Add("r.second");
}

engine::Routine AfterSeconds(Journal& journal, float seconds) {
    co_await engine::Seconds{seconds};
    journal.Add("r.done");
}

// Counts one step per frame for as long as it runs.
engine::Routine Ticker(int& ticks) {
    // The loop has no end of its own, so a ticker runs until its owner's routines are stopped. The
    // wait comes before the count, so starting one adds no tick.
    for (;;) {
        co_await engine::NextFrame{};
        ++ticks;
    }
}

class RoutineTest : public HostFixture {
protected:
    RoutineTest() : object(host.CreateObject("Owner")), owner(AddProbe(object, "p")) {
        host.GetTime().targetFrameRate = 30;
        // One frame gets Awake, OnEnable and Start out of the way and the journal is then emptied,
        // so each test sees just "p.Update" from the owner in later frames.
        host.RunFrame();
        journal.Take();
    }

    // Members are initialised in the order declared, and the owner is added to this object, so the
    // object has to come first.
    GameObject& object;
    Probe& owner;
};

TEST_F(RoutineTest, StartCoroutineRunsTheBodyUpToItsFirstWaitAtOnce) {
    owner.StartCoroutine(AfterNextFrame(journal));
    EXPECT_EQ(journal.Take(), (Entries{"r.first"}));
    EXPECT_EQ(host.Routines().Count(), 1u);

    // A routine with no wait is done as soon as it is started.
    owner.StartCoroutine([](Journal& j) -> engine::Routine {
        j.Add("r.only");
        // Without this line the lambda would hold no coroutine keyword and would be a plain
        // function that returns no Routine.
        co_return;
    }(journal));
    EXPECT_EQ(journal.Take(), (Entries{"r.only"}));
    // Still one: the routine started first is waiting, and the finished one was not kept.
    EXPECT_EQ(host.Routines().Count(), 1u);
}

TEST_F(RoutineTest, NextFrameResumesAfterTheUpdatesOfTheFollowingFrame) {
    owner.onUpdate = [&, started = false](Probe& self) mutable {
        // exchange returns the old flag and sets it, so the first update sees false and starts the
        // routine while later ones see true. The flag lives in the mutable lambda and so lasts
        // from frame to frame.
        if (!std::exchange(started, true)) self.StartCoroutine(AfterNextFrame(journal));
    };
    host.SetRenderer([&] { journal.Add("render"); });

    host.RunFrame();
    // The routine reaches its wait during the updates, before the point in this frame where such
    // waits resume. It must still be held over, so "r.second" is absent here.
    EXPECT_EQ(journal.Take(), (Entries{"p.Update", "r.first", "render"}));
    host.RunFrame();
    // The resume falls between the updates and the drawing, so what a routine changes is seen in
    // the same frame's picture.
    EXPECT_EQ(journal.Take(), (Entries{"p.Update", "r.second", "render"}));
    EXPECT_EQ(host.Routines().Count(), 0u);
}

TEST_F(RoutineTest, NextFrameInALoopStepsOncePerFrame) {
    int ticks = 0;
    owner.StartCoroutine(Ticker(ticks));
    host.RunFrames(5);
    EXPECT_EQ(ticks, 5);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterUpdatesAndDrawingInTheSameFrame) {
    owner.onUpdate = [&, started = false](Probe& self) mutable {
        if (!std::exchange(started, true)) self.StartCoroutine(AtEndOfFrame(journal));
    };
    host.SetRenderer([&] { journal.Add("render"); });

    host.RunFrame();
    // Unlike NextFrame, this wait ends in the frame in which it began, once the renderer has run.
    EXPECT_EQ(journal.Take(), (Entries{"p.Update", "r.first", "render", "r.second"}));
}

TEST_F(RoutineTest, EndOfFrameSeesObjectsDestroyedThatFrameBeforeTheyGo) {
    auto& doomed = host.CreateObject("Doomed");
    const engine::Handle<GameObject> handle(&doomed);
    // What the routine needs after a wait is passed in as parameters. Those live in the
    // coroutine's own frame, whereas captures would live in the lambda object, a temporary that is
    // gone when this statement ends. The routine belongs to the owner, not to the doomed object,
    // so the destruction does not stop it.
    owner.StartCoroutine([](engine::Host& h, GameObject& target, const engine::Handle<GameObject>& seen,
                            Journal& j) -> engine::Routine {
        co_await engine::NextFrame{};
        h.Destroy(&target);
        co_await engine::EndOfFrame{};
        j.Add(seen ? "alive" : "gone");
    }(host, doomed, handle, journal));

    host.RunFrame();
    // "alive" shows that the end-of-frame waits resume before destroyed objects are removed. By
    // the time RunFrame returns, the handle is null.
    EXPECT_EQ(journal.Take(), (Entries{"p.Update", "alive"}));
    EXPECT_TRUE(handle == nullptr);
}

// One timed wait: the frames needed are seconds times frame rate, divided by time scale. At 30
// frames a second and scale 0.5 each frame adds 1/60 s, so a wait of 0.5 s takes 30 frames.
struct TimedCase {
    int frameRate;
    float timeScale;
    float seconds;
    int expectedFrames;  // frames after the start until it resumes
};

class SecondsTest : public HostFixture, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(SecondsTest, SecondsResumesInTheFrameInWhichScaledTimeHasAdvancedThatFar) {
    const auto c = GetParam();
    auto& probe = AddProbe(host.CreateObject("Owner"), "p");
    host.GetTime().targetFrameRate = c.frameRate;
    host.GetTime().timeScale = c.timeScale;
    // Start both before the first frame and in the middle of a run.
    for (int warmup : {0, 7}) {
        host.RunFrames(warmup);
        // Drops the "r.done" of the round before, which would otherwise end the loop below at once
        // with zero frames.
        journal.Take();
        probe.StartCoroutine(AfterSeconds(journal, c.seconds));
        int frames = 0;
        // The limit turns a routine that never resumes into a failed comparison instead of an
        // endless loop.
        while (journal.CountOf("r.done") == 0 && frames < 10 * c.expectedFrames) {
            host.RunFrame();
            ++frames;
        }
        EXPECT_EQ(frames, c.expectedFrames) << "after " << warmup << " frames";
    }
}

// 0.1 s at 30 frames a second must take 3 frames although neither 0.1 nor 1/30 is exact in binary,
// so a sum falling just short must not cost a fourth. A wait shorter than a frame, such as 0.01 s
// at 60, and a wait of zero both take one frame.
INSTANTIATE_TEST_SUITE_P(FixedFrames, SecondsTest,
                         ::testing::Values(TimedCase{30, 1.0f, 0.1f, 3}, TimedCase{30, 1.0f, 0.5f, 15},
                                           TimedCase{30, 1.0f, 1.0f, 30}, TimedCase{30, 1.0f, 0.2f, 6},
                                           TimedCase{60, 1.0f, 0.25f, 15}, TimedCase{60, 1.0f, 0.01f, 1},
                                           TimedCase{30, 0.5f, 0.5f, 30}, TimedCase{30, 2.0f, 1.0f, 15},
                                           TimedCase{30, 1.0f, 0.0f, 1}),
                         [](const auto& caseInfo) {
                             // Test names may hold only letters, digits and underscores. 0.5
                             // becomes "0.500000", then "0.5", then "0_5"; 1.0 is cut to "1." and
                             // then loses the point too.
                             auto digits = [](float v) {
                                 auto text = std::to_string(v);
                                 text.erase(text.find_last_not_of('0') + 1);
                                 if (text.back() == '.') text.pop_back();
                                 for (auto& ch : text)
                                     if (ch == '.') ch = '_';
                                 return text;
                             };
                             const auto& c = caseInfo.param;
                             // The parts together give names such as 30fps_scale0_5_wait0_5. They
                             // must differ between the cases, since names in a suite have to be
                             // unique.
                             return std::to_string(c.frameRate) + "fps_scale" + digits(c.timeScale) +
                                    "_wait" + digits(c.seconds);
                         });

TEST_F(RoutineTest, SecondsNeverResumeWhileTimeIsFrozen) {
    host.GetTime().timeScale = 0.0f;
    owner.StartCoroutine(AfterSeconds(journal, 0.1f));
    // Frames run but scaled time stands still, so they count nothing towards the wait and do not
    // cancel it either. Three frames at normal speed then supply the whole 0.1 s.
    host.RunFrames(100);
    EXPECT_EQ(journal.CountOf("r.done"), 0u);
    host.GetTime().timeScale = 1.0f;
    host.RunFrames(3);
    EXPECT_EQ(journal.CountOf("r.done"), 1u);
}

TEST_F(RoutineTest, TimedWaitStartedDuringUpdateNeverResumesInThatSameFrame) {
    owner.onUpdate = [&, started = false](Probe& self) mutable {
        if (!std::exchange(started, true)) self.StartCoroutine(AfterSeconds(journal, 0.0f));
    };
    host.RunFrame();
    // A wait of zero seconds is already over when the routines are next looked at in this frame,
    // so elapsed time alone would resume it too early.
    EXPECT_EQ(journal.Take(), (Entries{"p.Update"}));
    host.RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"p.Update", "r.done"}));
}

// Ways for a routine's owner to go away, and whether its routines stop.
struct OwnerCase {
    const char* name;
    // Makes the owner go away in one particular way. It runs between frames, after the ticker has
    // counted twice.
    std::function<void(engine::Host&, GameObject& parent, GameObject& object, Probe& owner)> act;
    // False means the routine has to go on ticking as if nothing had happened.
    bool stops;
};

class OwnerGoneTest : public HostFixture, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerGoneTest, RoutinesStopWithTheirOwner) {
    auto& parent = host.CreateObject("Parent");
    auto& object = parent.CreateChild("Object");
    auto& probe = AddProbe(object, "p");
    int ticks = 0;
    probe.StartCoroutine(Ticker(ticks));
    host.RunFrames(2);
    ASSERT_EQ(ticks, 2);

    GetParam().act(host, parent, object, probe);
    host.RunFrames(3);
    if (GetParam().stops) {
        // One further tick is allowed, since a destroyed owner stays until the end of the next
        // frame and its routine may still run in it. That gives at most 2 + 1 = 3.
        EXPECT_LE(ticks, 3);
        const int stoppedAt = ticks;
        // More frames show that the routine has ended and was not merely late.
        host.RunFrames(3);
        EXPECT_EQ(ticks, stoppedAt);
        EXPECT_EQ(host.Routines().Count(), 0u);
    } else {
        // Two ticks before the change and three after it, with no frame missed.
        EXPECT_EQ(ticks, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, OwnerGoneTest,
    ::testing::Values(
        OwnerCase{"DestroyComponent", [](auto& h, auto&, auto&, auto& p) { h.Destroy(&p); }, true},
        OwnerCase{"DestroyObject", [](auto& h, auto&, auto& o, auto&) { h.Destroy(&o); }, true},
        OwnerCase{"DestroyParent", [](auto& h, auto& parent, auto&, auto&) { h.Destroy(&parent); }, true},
        OwnerCase{"DeactivateObject", [](auto&, auto&, auto& o, auto&) { o.SetActive(false); }, true},
        OwnerCase{"DeactivateParent", [](auto&, auto& parent, auto&, auto&) { parent.SetActive(false); },
                  true},
        OwnerCase{"DisableThenDeactivate",
                  [](auto&, auto&, auto& o, auto& p) {
                      // A component disabled beforehand gets no OnDisable when its object is
                      // deactivated, so stopping the routines must not depend on that hook.
                      p.SetEnabled(false);
                      o.SetActive(false);
                  },
                  true},
        OwnerCase{"StopAllCoroutines", [](auto&, auto&, auto&, auto& p) { p.StopAllCoroutines(); }, true},
        // Disabling a component pauses its hooks, not its routines.
        OwnerCase{"DisableOnly", [](auto&, auto&, auto&, auto& p) { p.SetEnabled(false); }, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(RoutineTest, RoutineThatStopsItsOwnersRoutinesAfterAWaitEndsAtItsNextWait) {
    int siblingTicks = 0;
    owner.StartCoroutine(Ticker(siblingTicks));
    owner.StartCoroutine([](Probe& self, Journal& j) -> engine::Routine {
        co_await engine::NextFrame{};
        // The routine asks for its own end while it is running, and a coroutine may be destroyed
        // only while suspended. It therefore runs on to its next wait, which is why "r.stopped" is
        // still written.
        self.StopAllCoroutines();
        j.Add("r.stopped");
        co_await engine::NextFrame{};
        j.Add("r.after");
    }(owner, journal));

    host.RunFrames(3);
    EXPECT_EQ(journal.CountOf("r.stopped"), 1u);
    EXPECT_EQ(journal.CountOf("r.after"), 0u);
    // The sibling was started first and may have had its turn in this pass before the stop, so one
    // tick is accepted.
    EXPECT_LE(siblingTicks, 1);
    EXPECT_EQ(host.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnersRoutinesBeforeItsFirstWaitNeverResumes) {
    owner.StartCoroutine([](Probe& self, Journal& j) -> engine::Routine {
        // This runs inside StartCoroutine, before that call has returned, so the stop has to cover
        // a routine that has not yet reached a wait.
        self.StopAllCoroutines();
        co_await engine::NextFrame{};
        j.Add("r.after");
    }(owner, journal));
    host.RunFrames(3);
    EXPECT_EQ(journal.CountOf("r.after"), 0u);
    EXPECT_EQ(host.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectBeforeItsFirstWaitNeverResumes) {
    owner.StartCoroutine([](GameObject& o, Journal& j) -> engine::Routine {
        o.SetActive(false);
        co_await engine::NextFrame{};
        j.Add("r.after");
    }(object, journal));
    // The object is active again before any frame runs, so a check made at resume time would find
    // nothing wrong. The stop has to be remembered from the moment of deactivation.
    object.SetActive(true);
    host.RunFrames(3);
    EXPECT_EQ(journal.CountOf("r.after"), 0u);
}

TEST_F(RoutineTest, RoutineStartedByARoutineWaitsForTheNextPassAndStopsWithTheOwner) {
    owner.StartCoroutine([](Probe& self, Journal& j) -> engine::Routine {
        co_await engine::NextFrame{};
        j.Add("outer");
        // The inner body runs to its first wait at once, in the middle of the pass that resumed
        // the outer one. That pass must not pick it up again, so "inner.second" waits for the
        // second frame.
        self.StartCoroutine([](Journal& jj) -> engine::Routine {
            jj.Add("inner.first");
            co_await engine::NextFrame{};
            jj.Add("inner.second");
            co_await engine::NextFrame{};
            jj.Add("inner.third");
        }(j));
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        // Reached in the third frame, the same one in which the inner routine would write
        // "inner.third". The outer routine was started first and resumes first, so the inner one
        // is stopped before its turn.
        self.StopAllCoroutines();
        co_await engine::NextFrame{};
        j.Add("outer.after");
    }(owner, journal));

    host.RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"p.Update", "outer", "inner.first"}));
    host.RunFrames(3);
    EXPECT_EQ(journal.CountOf("inner.second"), 1u);
    EXPECT_EQ(journal.CountOf("inner.third"), 0u);
    EXPECT_EQ(journal.CountOf("outer.after"), 0u);
    EXPECT_EQ(host.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnerStopsAtTheEndOfThatFrame) {
    owner.StartCoroutine([](engine::Host& h, GameObject& o, Journal& j) -> engine::Routine {
        co_await engine::NextFrame{};
        h.Destroy(&o);
        j.Add("r.destroyed");
        co_await engine::EndOfFrame{};
        j.Add("r.endOfFrame");
        co_await engine::NextFrame{};
        j.Add("r.after");
    }(host, object, journal));
    host.RunFrames(3);
    // Destroy only marks the object, so the end-of-frame wait still resumes. The removal and its
    // hooks come after that, and the wait for the next frame is never answered.
    EXPECT_EQ(journal.Take(),
              (Entries{"p.Update", "r.destroyed", "r.endOfFrame", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(host.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineWithoutAnOwnerOutlivesTheObjectsItWasStartedFrom) {
    int ticks = 0;
    // With a null owner there is nothing whose removal could stop the routine. It ticks in all
    // four frames, including the one in which the object goes.
    host.StartRoutine(Ticker(ticks), nullptr);
    host.Destroy(&object);
    host.RunFrames(4);
    EXPECT_EQ(ticks, 4);
}

}  // namespace
