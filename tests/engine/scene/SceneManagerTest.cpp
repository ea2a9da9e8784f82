// Loading scene layouts from content: at once and in the background, single
// and additive, objects kept across loads, and every way a layout can be bad.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/HostFixture.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace {

using enginetest::HostFixture;
using enginetest::Journal;
using enginetest::Probe;
using Entries = std::vector<std::string>;
using engine::GameObject;
using engine::Handle;
using engine::LoadSceneMode;
using engine::LogLevel;

// Refers to another object of its layout and says, when awoken, whether the
// reference was already resolved and its object already live.
class Pointer : public engine::Component {
public:
    // The component keeps the address of the journal and does not own it, so the journal must
    // outlive every Pointer made with it. The factory in the fixture's constructor passes the
    // fixture's own.
    explicit Pointer(Journal& journal) : journal(&journal) {}
    Handle<GameObject> target;
    // The path in "target" does not become a handle here. References are resolved after the whole
    // tree is built, so a path may name an object that comes later in the layout; an unresolved
    // one is reported after the errors of building the tree.
    void Read(engine::LayoutReader& reader) { reader.Ref("target", target); }

protected:
    // Writes what the component can see at this moment into the journal. "-" stands for an empty
    // handle, so a load that woke objects before resolving references would show up as a different
    // entry, not as a crash.
    void Awake() override {
        journal->Add("pointer.Awake " + (target ? target->Name() : std::string("-")) +
                     (GetGameObject().IsLive() ? " live" : " not live"));
    }

private:
    Journal* journal;
};

// Lamp is inactive under an active parent and Hidden is an inactive root, so both ways of starting
// asleep are covered. On Desk the Pointer stands before the Probe, which fixes the order of their
// journal entries.
const char* kFirst = R"({"objects": [
  {"name": "World", "position": [1, 2, 3], "components": [{"type": "Probe", "tag": "world"}],
   "children": [
     {"name": "Lamp", "active": false, "components": [{"type": "Probe", "tag": "lamp"}]},
     {"name": "Desk", "components": [{"type": "Pointer", "target": "World/Lamp"},
                                     {"type": "Probe", "tag": "desk", "value": 4}]}]},
  {"name": "Hidden", "active": false, "components": [{"type": "Probe", "tag": "hidden"}]}]})";

const char* kSecond = R"({"objects": [{"name": "Room", "components": [{"type": "Probe", "tag": "room"}]}]})";

// Prepares two valid scene files and records every sceneLoaded event of the host. Tests compare
// that record with the journal of component hooks, so they can tell what was loaded from what was
// awoken or destroyed.
class SceneManagerTest : public HostFixture {
protected:
    SceneManagerTest() {
        // The type must be registered before a layout that uses it is loaded; an unknown component
        // type is logged as an error and left out of its object.
        host.Registry().Register("Pointer", [this](engine::LayoutReader& reader) {
            auto pointer = std::make_unique<Pointer>(journal);
            pointer->Read(reader);
            return pointer;
        });
        content.Write("Scenes/First.json", kFirst);
        content.Write("Scenes/Second.json", kSecond);
        // Subscribing in the constructor comes before any load a test makes, so none is missed.
        // The name is stored as a string of its own, and the entry stays usable after its scene
        // has been replaced.
        host.Scenes().sceneLoaded.Subscribe(
            [this](engine::Scene& scene, LoadSceneMode mode) { loads.emplace_back(scene.Name(), mode); });
    }

    engine::SceneManager& Scenes() { return host.Scenes(); }
    // Keeps the order of LoadedScenes(), which the tests rely on: the persistent scene comes
    // first, then the others as they were loaded. The const_cast is there because Scenes() is
    // called on a host that is const inside this method.
    std::vector<std::string> LoadedSceneNames() const {
        std::vector<std::string> names;
        for (auto* scene : const_cast<engine::Host&>(host).Scenes().LoadedScenes())
            names.push_back(scene->Name());
        return names;
    }

    // One entry for each sceneLoaded event, oldest first. Tests clear it after their setup loads
    // when they want to count only the later ones.
    std::vector<std::pair<std::string, LoadSceneMode>> loads;
};

TEST_F(SceneManagerTest, LoadSceneBuildsTheLayoutAndWakesItOnlyOnceLoadedAndResolved) {
    ASSERT_TRUE(Scenes().LoadScene("First"));
    EXPECT_EQ(loads, (std::vector<std::pair<std::string, LoadSceneMode>>{{"First", LoadSceneMode::Single}}));
    EXPECT_EQ(Scenes().ActiveScene().Name(), "First");
    EXPECT_EQ(LoadedSceneNames(), (Entries{"DontDestroyOnLoad", "First"}));

    auto* world = Scenes().ActiveScene().FindRoot("World");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    ASSERT_NE(world->Find("Lamp"), nullptr);
    EXPECT_FALSE(world->Find("Lamp")->ActiveSelf());
    auto* desk = world->Find("Desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(desk->GetComponent<Pointer>()->target == world->Find("Lamp"));
    EXPECT_EQ(desk->GetComponent<Probe>()->value, 4);

    // Parents wake before children, and components in layout order, each with Awake directly
    // followed by OnEnable. "Lamp live" shows that the reference was resolved before any hook of
    // Desk ran. Lamp and Hidden are inactive and leave no entry, and no Start appears because no
    // frame has run yet.
    EXPECT_EQ(journal.Take(), (Entries{"world.Awake", "world.OnEnable", "pointer.Awake Lamp live",
                                       "desk.Awake", "desk.OnEnable"}));
    host.RunFrame();
    // Every Start of the frame comes before the first Update, so an Update may rely on what
    // another object set up in its Start.
    EXPECT_EQ(journal.Take(), (Entries{"world.Start", "desk.Start", "world.Update", "desk.Update"}));
}

TEST_F(SceneManagerTest, SingleLoadReplacesThePreviousSceneButKeepsDontDestroyOnLoadObjects) {
    ASSERT_TRUE(Scenes().LoadScene("First"));
    auto& kept = host.CreateObject("Kept");
    AddProbe(kept, "kept");
    host.DontDestroyOnLoad(kept);
    // This frame gets the Start of "kept" out of the way before the scene changes, which is why
    // only "room" has a Start in the last check of this test.
    host.RunFrame();
    journal.Take();

    auto* world = Scenes().ActiveScene().FindRoot("World");
    // Handles are taken while the objects still exist, because the load below destroys them and
    // leaves raw pointers such as world dangling. A handle can still be compared afterwards and
    // then equals nullptr.
    const std::vector<Handle<GameObject>> old{world, world->Find("Lamp"), world->Find("Desk"),
                                              Scenes().ActiveScene().FindRoot("Hidden")};
    const Handle<Probe> deskProbe(world->Find("Desk")->GetComponent<Probe>());

    ASSERT_TRUE(Scenes().LoadScene("Second"));
    for (const auto& handle : old) EXPECT_TRUE(handle == nullptr);
    EXPECT_TRUE(deskProbe == nullptr);
    // The lamp and the hidden object were never awoken, so they are not told.
    for (const char* tag : {"world", "desk"}) {
        // Exactly one call each: a second one would mean that an object was torn down both by
        // itself and again through its parent.
        EXPECT_EQ(journal.CountOf(std::string(tag) + ".OnDisable"), 1u) << tag;
        EXPECT_EQ(journal.CountOf(std::string(tag) + ".OnDestroy"), 1u) << tag;
    }
    for (const char* tag : {"lamp", "hidden", "kept"})
        for (const char* hook : {".OnDisable", ".OnDestroy"})
            EXPECT_EQ(journal.CountOf(tag + std::string(hook)), 0u);

    EXPECT_EQ(Scenes().ActiveScene().Name(), "Second");
    EXPECT_EQ(Scenes().GetSceneByName("First"), nullptr);
    EXPECT_EQ(LoadedSceneNames(), (Entries{"DontDestroyOnLoad", "Second"}));
    EXPECT_EQ(host.Find("Kept"), &kept);
    EXPECT_EQ(kept.GetScene(), &Scenes().PersistentScene());
    EXPECT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads.back(), std::make_pair(std::string("Second"), LoadSceneMode::Single));

    // Drops the entries left by the scene change, among them the teardown of First, so that the
    // next check sees one frame only.
    journal.Take();
    host.RunFrame();
    // "kept" updates before "room" because the persistent scene is first among the loaded scenes.
    // It gets no second Start, since moving an object to that scene does not begin its life anew.
    EXPECT_EQ(journal.Take(), (Entries{"room.Start", "kept.Update", "room.Update"}));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadRefusesChildObjects) {
    auto& parent = host.CreateObject("Parent");
    auto& child = parent.CreateChild("Child");
    engine::LogCapture log;
    // Refusal is a warning and leaves the hierarchy as it was: the child is neither detached from
    // its parent nor moved together with it.
    host.DontDestroyOnLoad(child);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (Entries{"DontDestroyOnLoad only works for root objects: Child"}));
    EXPECT_EQ(child.Parent(), &parent);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveSceneAndItsObjects) {
    ASSERT_TRUE(Scenes().LoadScene("First"));
    ASSERT_TRUE(Scenes().LoadScene("Second", LoadSceneMode::Additive));
    EXPECT_EQ(Scenes().ActiveScene().Name(), "First");
    EXPECT_EQ(LoadedSceneNames(), (Entries{"DontDestroyOnLoad", "First", "Second"}));
    EXPECT_EQ(loads.back(), std::make_pair(std::string("Second"), LoadSceneMode::Additive));
    EXPECT_NE(host.Find("World"), nullptr);
    EXPECT_NE(host.Find("Room"), nullptr);
    EXPECT_EQ(journal.CountOf("world.OnDisable"), 0u);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(Scenes().LoadScene("Second"));
    journal.Take();
    loads.clear();

    auto operation = Scenes().LoadSceneAsync("First");
    // Must be cleared before the next frame runs, since a finished read could otherwise activate
    // the scene in that frame.
    operation->allowSceneActivation = false;
    // How many frames the background read takes is not fixed here, so the test waits for the
    // progress value and not for a number of frames.
    ASSERT_TRUE(RunFramesUntil([&] { return operation->Progress() >= 0.9f; }));
    EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
    // Extra frames show that 0.9 is a real stop and not a value passed through on the way to 1.
    // Until activation, the old scene stays active, its objects live, and no object of the new one
    // wakes.
    host.RunFrames(5);
    EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FALSE(operation->Failed());
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(Scenes().ActiveScene().Name(), "Second");
    EXPECT_EQ(journal.CountOf("world.Awake"), 0u);
    EXPECT_EQ(journal.CountOf("room.OnDestroy"), 0u);

    operation->allowSceneActivation = true;
    EXPECT_FALSE(operation->IsDone());  // activation waits for the next frame
    host.RunFrame();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failed());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(Scenes().ActiveScene().Name(), "First");
    EXPECT_EQ(journal.CountOf("world.Awake"), 1u);
    EXPECT_EQ(journal.CountOf("room.OnDestroy"), 1u);

    // Further frames must not activate the finished operation again; loads was cleared after the
    // setup load, so a single entry is expected.
    host.RunFrames(3);
    EXPECT_EQ(loads, (std::vector<std::pair<std::string, LoadSceneMode>>{{"First", LoadSceneMode::Single}}));
}

TEST_F(SceneManagerTest, AsyncLoadsActivateInTheOrderTheyWereStarted) {
    auto first = Scenes().LoadSceneAsync("First");
    first->allowSceneActivation = false;
    auto second = Scenes().LoadSceneAsync("Second", LoadSceneMode::Additive);
    // The second load gets to 0.9 although the first is held back: reading goes ahead
    // independently, and only activation waits in the queue.
    ASSERT_TRUE(RunFramesUntil([&] { return second->Progress() >= 0.9f; }));
    host.RunFrames(2);
    EXPECT_FALSE(second->IsDone());  // queued behind the held-back load

    first->allowSceneActivation = true;
    ASSERT_TRUE(RunFramesUntil([&] { return second->IsDone(); }));
    EXPECT_TRUE(first->IsDone());
    // The order matters for the result, too. If the additive Second were activated first, the
    // single load of First would then replace it, and Second would be missing from the loaded
    // scenes.
    EXPECT_EQ(loads, (std::vector<std::pair<std::string, LoadSceneMode>>{
                         {"First", LoadSceneMode::Single}, {"Second", LoadSceneMode::Additive}}));
    EXPECT_EQ(LoadedSceneNames(), (Entries{"DontDestroyOnLoad", "First", "Second"}));
}

TEST_F(SceneManagerTest, InLockstepABackgroundLoadTakesTheSameFramesEveryRun) {
    host.SetLockstep(true);
    // The runs load Second, First, Second. Since each differs from the one before, the check of
    // the active scene cannot succeed on what the previous run left behind.
    for (int run = 0; run < 3; ++run) {
        auto operation = Scenes().LoadSceneAsync(run % 2 ? "First" : "Second");
        operation->allowSceneActivation = false;
        host.RunFrame();  // the read is waited for; its result arrives in this frame
        EXPECT_FLOAT_EQ(operation->Progress(), 0.9f) << run;
        operation->allowSceneActivation = true;
        host.RunFrame();
        EXPECT_TRUE(operation->IsDone()) << run;
        EXPECT_EQ(Scenes().ActiveScene().Name(), run % 2 ? "First" : "Second");
    }
}

TEST_F(SceneManagerTest, HostDestroyedDuringABackgroundLoadWaitsForItWithoutActivating) {
    engine::SimulatedClock otherClock;
    // Declared outside the block so that it outlives the other host, whose callback refers to it
    // and must not be called even while that host is being destroyed.
    int loaded = 0;
    {
        engine::Host other(store, otherClock);
        other.Scenes().sceneLoaded.Subscribe([&](engine::Scene&, LoadSceneMode) { ++loaded; });
        auto operation = other.Scenes().LoadSceneAsync("Second");
        // Keeps the load from being activated by the frame below, whether or not its read has
        // finished by then. The closing brace then destroys the host with the operation still
        // pending.
        operation->allowSceneActivation = false;
        other.RunFrame();
    }
    EXPECT_EQ(loaded, 0);
}

// A scene file that cannot be used, and the one error each gives.
struct BadSceneCase {
    // Serves as the scene name, the file name and the start of the test's name, so it has to be
    // unique and made of characters that GoogleTest allows there.
    const char* name;
    const char* text;   // nullptr: no file at all
    const char* error;  // after the file's path, or the whole text for a missing file
};

// Deeper than any layout needs; the library would print it recursively.
const std::string kDeepLayout = "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}";

// The bool selects the way of loading: true goes through LoadSceneAsync, false through LoadScene.
// Both must report the same error.
class BadSceneTest : public SceneManagerTest,
                     public ::testing::WithParamInterface<std::tuple<BadSceneCase, bool>> {};

TEST_P(BadSceneTest, UnusableSceneFileLogsOneErrorNamingItAndChangesNothing) {
    const auto& [c, async] = GetParam();
    const std::string file = (content.Path() / "Scenes" / (std::string(c.name) + ".json")).string();
    if (c.text) content.Write(std::string("Scenes/") + c.name + ".json", c.text);
    // A good scene is loaded first so that "changes nothing" has something to be checked against,
    // and before the log capture starts so that only the bad load is measured.
    ASSERT_TRUE(Scenes().LoadScene("First"));
    loads.clear();

    engine::LogCapture log;
    if (async) {
        auto operation = Scenes().LoadSceneAsync(c.name);
        ASSERT_TRUE(RunFramesUntil([&] { return operation->IsDone(); }));
        EXPECT_TRUE(operation->Failed());
        // A failed operation is done without ever getting to 0.9. Code that waits for progress
        // alone would wait forever, so it must look at IsDone() as well.
        EXPECT_LT(operation->Progress(), 0.9f);
    } else {
        EXPECT_FALSE(Scenes().LoadScene(c.name));
    }

    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the beginning is compared. For Garbled that is the path and ": layout does not parse:
    // ", which leaves the parser's own wording after it open.
    if (c.text)
        EXPECT_EQ(errors[0].substr(0, file.size() + std::string(c.error).size()), file + c.error);
    else
        EXPECT_EQ(errors[0], c.error);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(Scenes().ActiveScene().Name(), "First");
    EXPECT_NE(host.Find("World"), nullptr);
    host.RunFrame();
}

// Eight cases times two ways of loading give sixteen tests, named like GarbledNow and
// GarbledAsync. A case holds bare pointers, so the text of kDeepLayout has to live at namespace
// scope and not in a temporary.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneTest,
    ::testing::Combine(
        ::testing::Values(BadSceneCase{"Missing", nullptr,
                                       "Scene \"Missing\" not found: no Scenes/Missing.json"},
                          BadSceneCase{"Garbled", "{\"objects\": [", ": layout does not parse: "},
                          BadSceneCase{"Empty", "", ": layout does not parse: "},
                          BadSceneCase{"NumberOutOfRange", R"({"objects": [{"index": 1e400}]})",
                                       ": layout does not parse: number overflow parsing '1e400'"},
                          BadSceneCase{"NestedTooDeep", kDeepLayout.c_str(),
                                       ": layout does not parse: nesting deeper than 64 levels"},
                          BadSceneCase{"List", "[{\"name\": \"A\"}]",
                                       ": a scene layout is an object with an \"objects\" array"},
                          BadSceneCase{"NoObjects", "{\"things\": []}",
                                       ": a scene layout is an object with an \"objects\" array"},
                          BadSceneCase{"ObjectsNotAList", "{\"objects\": {\"name\": \"A\"}}",
                                       ": a scene layout is an object with an \"objects\" array"}),
        ::testing::Bool()),
    [](const auto& caseInfo) {
        return std::string(std::get<0>(caseInfo.param).name) +
               (std::get<1>(caseInfo.param) ? "Async" : "Now");
    });

TEST_F(SceneManagerTest, LayoutErrorsNameTheFileAndTheObjectAndTheRestStillLoads) {
    // Three faults in one layout: an unknown type, a path that leads nowhere, and text where a
    // number belongs. The errors come in another order than the faults, with the bad path last,
    // because references are resolved once Label has been built too.
    content.Write("Scenes/Broken.json", R"({"objects": [{"name": "Panel", "components": [
        {"type": "Nope"},
        {"type": "Pointer", "target": "Panel/Missing"},
        {"type": "Probe", "tag": "panel"}],
      "children": [{"name": "Label", "components": [{"type": "Text", "fontSize": "big"}]}]}]})");
    engine::LogCapture log;
    ASSERT_TRUE(Scenes().LoadScene("Broken"));
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Scenes/Broken.json: Panel/Nope: unknown component type");
    // rfind with position 0 can match only at the start, so this tests for a prefix. The object is
    // named as "Label", without its parent's name.
    EXPECT_EQ(errors[1].rfind("Scenes/Broken.json: Label/Text: fontSize: ", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2], "Scenes/Broken.json: Panel/Pointer: no object at \"Panel/Missing\"");

    auto* panel = host.Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->GetComponent<Probe>(), nullptr);
    ASSERT_NE(panel->GetComponent<Pointer>(), nullptr);
    // A failed reference costs only the reference: the component stays on its object with an empty
    // handle, so users of such a handle have to test it.
    EXPECT_TRUE(panel->GetComponent<Pointer>()->target == nullptr);
    EXPECT_NE(panel->Find("Label"), nullptr);
}

// Node fields of the wrong kind are layout errors, not crashes.
struct BadNodeCase {
    const char* name;
    const char* layout;
    const char* error;  // after "Scenes/Odd.json: "
};

class BadNodeTest : public SceneManagerTest, public ::testing::WithParamInterface<BadNodeCase> {};

// Every layout has one fault and an object named Good, which is the faulty node itself, its parent
// or its sibling. Good must exist afterwards in each case, so a bad field may not take down more
// than its own part.
TEST_P(BadNodeTest, WrongKindOfNodeFieldIsReportedAndLoadingGoesOn) {
    const auto& c = GetParam();
    content.Write("Scenes/Odd.json", c.layout);
    engine::LogCapture log;
    ASSERT_TRUE(Scenes().LoadScene("Odd"));
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(std::string("Scenes/Odd.json: ") + c.error, 0), 0u) << errors[0];
    EXPECT_NE(host.Find("Good"), nullptr);
}

// The large numbers fail at different limits. 1e300 fits a double, so it parses and is refused
// only by the float or integer field, unlike 1e400 in the scene cases, which the parser itself
// rejects. 9223372036854775808 is 2^63, one more than a signed 64-bit integer can hold, so it must
// be refused before any conversion to a signed type.
INSTANTIATE_TEST_SUITE_P(
    Nodes, BadNodeTest,
    ::testing::Values(
        BadNodeCase{"RootNameNumber", R"({"objects": [{"name": 5}, {"name": "Good"}]})",
                    "(unnamed): name: expected a string, not number"},
        BadNodeCase{"ChildNameNull", R"({"objects": [{"name": "Good", "children": [{"name": null}]}]})",
                    "(unnamed): name: expected a string, not null"},
        BadNodeCase{"ComponentTypeNumber", R"({"objects": [{"name": "Good", "components": [{"type": 3}]}]})",
                    "Good/(no type): type: expected a string, not number"},
        BadNodeCase{"RootNotAnObject", R"({"objects": [7, {"name": "Good"}]})",
                    "(unnamed): an object node must be a JSON object"},
        BadNodeCase{"PositionTooShort", R"({"objects": [{"name": "Good", "position": [1, 2]}]})", "Good: "},
        BadNodeCase{"PositionBeyondAFloat", R"({"objects": [{"name": "Good", "position": [1, 1e300, 2]}]})",
                    "Good: "},
        BadNodeCase{"IntegerFieldBeyondAnInt",
                    R"({"objects": [{"name": "Good", "components": [{"type": "Probe", "value": 1e300}]}]})",
                    "Good/Probe: value: 1e+300 is out of range"},
        BadNodeCase{
            "IntegerFieldBeyondAnInt64",
            R"({"objects": [{"name": "Good", "components": [{"type": "Probe", "value": 9223372036854775808}]}]})",
            "Good/Probe: value: 9223372036854775808 is out of range"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
