/*
 * Drives the state machine with screens that write down their calls, so that the tests can compare
 * the exact order of Enter, Execute and Exit. The fixture registers four screens; a test changes,
 * pushes or pops them and then takes the journal, which empties it for the next step. The machine
 * has one current and one stacked screen: a push moves the current one to the stacked slot without
 * exiting it, and a pop brings it back without entering it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/StateManager.h"
#include "engine/runtime/Logger.h"

namespace {

// Serves as the context type of the machine and its screens. They all write into the same
// instance, so the order of calls across screens is kept.
struct Journal {
    std::vector<std::string> calls;
};

// A screen that writes every call it gets into the journal.
class Probe : public QuorinBase::SceneBase<Journal> {
public:
    Probe(Journal& journal, int id, std::string name) : SceneBase(journal, id, std::move(name)) {}
    void Enter() override {
        // The base call writes the log line that the last test looks for; without it only the
        // journal would show the call.
        SceneBase::Enter();
        context->calls.push_back("Enter " + stateName);
    }
    void Execute() override { context->calls.push_back("Execute " + stateName); }
    void Exit() override {
        SceneBase::Exit();
        context->calls.push_back("Exit " + stateName);
    }
    // Does not call the base, so the base's own message log is tested on a plain SceneBase
    // instead.
    void HandleMessage(const std::string& msg) override { context->calls.push_back(stateName + " " + msg); }
};

class StateManagerTest : public ::testing::Test {
protected:
    StateManagerTest() : machine(journal) {
        // The ids have gaps on purpose of the look-up: a screen is found by its id, not by its
        // place in the order of adding.
        for (auto [id, name] : {std::pair{0, "Title"}, {5, "Play"}, {7, "SystemPopup"}, {12, "NotifyPopup"}})
            machine.AddState(std::make_unique<Probe>(journal, id, name));
    }
    // Hands out the calls and leaves an empty list, so each Take shows only what happened since
    // the one before.
    std::vector<std::string> Take() { return std::exchange(journal.calls, {}); }

    Journal journal;
    QuorinBase::StateManager<Journal> machine;
};

using Calls = std::vector<std::string>;

TEST_F(StateManagerTest, ChangeStateExitsTheOldScreenBeforeEnteringTheNew) {
    // Nothing is current yet, so the first change enters without an exit.
    machine.ChangeState(0);
    EXPECT_EQ(Take(), (Calls{"Enter Title"}));
    machine.ChangeState(5);
    EXPECT_EQ(Take(), (Calls{"Exit Title", "Enter Play"}));
    EXPECT_EQ(machine.GetCurrentState()->stateName, "Play");
}

TEST_F(StateManagerTest, SameScreenAndUnknownIdsDoNothing) {
    machine.ChangeState(5);
    Take();
    // Screen 5 is already current, 42 is not registered, and nothing is stacked for the pop. None
    // of the four calls may reach a screen or change the current one.
    machine.ChangeState(5);
    machine.ChangeState(42);
    machine.PushState(42);
    machine.PopState();
    EXPECT_EQ(Take(), Calls{});
    EXPECT_EQ(machine.GetCurrentState()->stateName, "Play");
    EXPECT_EQ(machine.GetState(42), nullptr);
    EXPECT_EQ(machine.GetState(7)->stateName, "SystemPopup");
}

TEST_F(StateManagerTest, PushedPopupCoversTheScreenWithoutExitingIt) {
    engine::LogCapture log;
    machine.ChangeState(5);
    Take();
    machine.PushState(12);
    EXPECT_EQ(Take(), (Calls{"Enter NotifyPopup"}));
    EXPECT_TRUE(log.Contains("PushState : NotifyPopup"));
    EXPECT_EQ(machine.GetCurrentState()->stateName, "NotifyPopup");
    EXPECT_EQ(machine.StackedState()->stateName, "Play");

    // Frames and messages reach the popup only.
    machine.Execute();
    machine.GetCurrentState()->HandleMessage("OK");
    EXPECT_EQ(Take(), (Calls{"Execute NotifyPopup", "NotifyPopup OK"}));

    machine.PopState();
    EXPECT_EQ(Take(), (Calls{"Exit NotifyPopup"}));  // Play is not entered again
    EXPECT_TRUE(log.Contains("PopState : NotifyPopup"));
    EXPECT_EQ(machine.GetCurrentState()->stateName, "Play");
    EXPECT_EQ(machine.StackedState(), nullptr);

    machine.PopState();  // a second close is harmless
    EXPECT_EQ(Take(), Calls{});
    EXPECT_EQ(machine.GetCurrentState()->stateName, "Play");
}

TEST_F(StateManagerTest, PushingTheCurrentPopupAgainKeepsTheScreenUnderneath) {
    machine.ChangeState(5);
    machine.PushState(12);
    Take();
    // If this push were carried out, NotifyPopup would take the stacked slot from Play, and
    // closing the popup could no longer lead back to the screen.
    machine.PushState(12);
    EXPECT_EQ(Take(), Calls{});
    EXPECT_EQ(machine.StackedState()->stateName, "Play");
}

TEST_F(StateManagerTest, TheStackedSlotHoldsOneScreen) {
    machine.ChangeState(5);
    // Now SystemPopup is current and Play is stacked. The next push stacks SystemPopup in Play's
    // place, so one pop returns to SystemPopup and leaves the slot empty.
    machine.PushState(7);
    machine.PushState(12);  // overwrites the slot with SystemPopup
    EXPECT_EQ(machine.StackedState()->stateName, "SystemPopup");
    machine.PopState();
    EXPECT_EQ(machine.GetCurrentState()->stateName, "SystemPopup");
    EXPECT_EQ(machine.StackedState(), nullptr);
}

TEST_F(StateManagerTest, BaseScreenLogsEnterAndExitToThePlatformLogAndMessagesQuietly) {
    engine::LogCapture log;
    machine.ChangeState(0);
    machine.ChangeState(5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Enter : Title"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Exit : Title"));
    // A bare SceneBase used without a machine shows what the base does with a message, and that it
    // keeps the id and the context it was given.
    Journal other;
    QuorinBase::SceneBase<Journal> plain(other, 3, "Plain");
    plain.HandleMessage("Hello");
    EXPECT_TRUE(log.Contains("Handle Message : Hello"));
    EXPECT_EQ(plain.stateID, 3);
    EXPECT_EQ(plain.context, &other);
}

}  // namespace
