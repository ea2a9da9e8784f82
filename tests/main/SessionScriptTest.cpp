/*
 * Runs session scripts against the real app and compares the exit status and the exact report. The
 * fixture prepares a data folder with a stored account and a set of options, which a test may
 * change before a Runner is built from them. Play then parses the text, starts a Runner and runs
 * the script. Tests that must reach the host, the input or the log build the Runner themselves.
 * The tests of option parsing, number ranges and script loading need no app and call those
 * functions directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "app/persistence/AccountInfo.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/input/PanGestureRecognizer.h"
#include "engine/input/PinchGestureRecognizer.h"
#include "main/Runner.h"
#include "main/ScriptArguments.h"
#include "main/SessionScript.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "support/IsolatedRunnerOptions.h"
#include "support/TempDir.h"

namespace {

using vestiqora::Runner;
using vestiqora::RunnerOptions;
using vestiqora::SessionScript;

// A run of the shipped app with its data kept in a temporary folder.
class SessionScriptTest : public ::testing::Test {
protected:
    // The style tables are static and may be left over from an earlier test, so they are dropped
    // before the options are made and again in the destructor.
    SessionScriptTest() {
        vestiqora::StyleDB::UnloadDB();
        options = testsupport::IsolatedRunnerOptions(data);
        // A returning user, past the first run's agreement.
        vestiqora::AccountInfo returning;
        // With a first login the app would open on the agreement, and the scripts that expect
        // Title after one frame would fail.
        returning.IsFirstLogin = false;
        // The account record must lie in the data folder before a Runner starts, so the folder is
        // made here and not left to the app.
        std::filesystem::create_directories(*options.dataDir);
        platform::FileSaveGameSerializer(*options.dataDir).StoreRecord("vestiqora.acc", returning.Encode());
    }
    ~SessionScriptTest() override { vestiqora::StyleDB::UnloadDB(); }

    // Exit status and what the script reported.
    std::pair<int, std::string> Play(const std::string& text) {
        // Each call starts a new Runner on the same data folder and options, so a test that plays
        // twice gets a fresh app but keeps what was stored. Status 2 is given here for a text that
        // does not parse; the tests expect 0 for a passed script and 1 for a failed line.
        std::string error;
        auto script = SessionScript::FromText("demo.vqs", text, error);
        if (!script) return {2, error};
        Runner runner(options);
        // An ASSERT cannot be used in a function that returns a value, so a failed start is
        // recorded and the script still runs.
        EXPECT_TRUE(runner.Start());
        std::ostringstream err;
        const int status = script->Run(runner, err);
        return {status, err.str()};
    }

    // Declared before the options that point into it, so the folder is constructed first and
    // destroyed last.
    testsupport::TempDir data;
    RunnerOptions options;
};

TEST_F(SessionScriptTest, APassingSessionExitsZero) {
    // The message of send is looked for with no frame in between, while back is given a frame
    // first. A message that no screen knows is logged and does not fail the script.
    auto [status, err] = Play(
        "# comments and blank lines are skipped\n"
        "\n"
        "frames 1\n"
        "expect-screen Title\n"
        "expect-log Enter : Title\n"
        "send NotAMessage\n"
        "expect-log Handle Message : NotAMessage\n"
        "back\n"
        "frames 1\n"
        "expect-log Handle Message : BackButton\n");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "data"));
}

// One failing script, used by both failure suites. The name becomes the test's suffix, so it must
// be unique within its suite and hold only letters and digits. The report is written without its
// final newline, which the test adds.
struct FailureCase {
    const char* name;
    const char* script;
    const char* report;
};

class SessionScriptFailure : public SessionScriptTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SessionScriptFailure, StopsWithFileLineAndWhatWasExpected) {
    auto [status, err] = Play(GetParam().script);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, std::string(GetParam().report) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionScriptFailure,
    ::testing::Values(
        FailureCase{"UnknownCommand", "frames 1\ndance\nfail-here\n",
                    "demo.vqs:2: unknown command \"dance\""},
        FailureCase{"OtherScreen", "frames 1\nexpect-screen Play\n",
                    "demo.vqs:2: expected screen Play, found Title"},
        FailureCase{"NoScreenYet", "expect-screen Title\n",
                    "demo.vqs:1: expected screen Title, found no screen"},
        FailureCase{"BadFrameCount", "frames x\n",
                    "demo.vqs:1: frames needs a whole number from 0 to 10000, found \"x\""},
        FailureCase{"EndlessFrames", "frames 1\ntap-at 10 10\nframes 2147483647\n",
                    "demo.vqs:3: frames needs a whole number from 0 to 10000, found \"2147483647\""},
        // A line is seen by one expect-log only.
        FailureCase{"LogLineSeenOnce",
                    "frames 1\nexpect-log Enter : Title\n# again\nexpect-log Enter : Title\n",
                    "demo.vqs:4: expected a log line containing \"Enter : Title\", found none since the "
                    "previous expect-log"},
        // wait-log runs frames until the line comes, and gives up after its frames.
        FailureCase{"WaitedInVain", "wait-log Enter : Title 3\nwait-log Level Loaded 5\n",
                    "demo.vqs:2: waited 5 frames for a log line containing \"Level Loaded\""},
        FailureCase{"WaitLogWithoutText", "wait-log\n", "demo.vqs:1: wait-log needs TEXT [FRAMES]"},
        FailureCase{"AdNetworkUnknown", "frames 1\nad-outcomes AdMob skip\n",
                    "demo.vqs:2: ad-outcomes: no ad network \"AdMob\""},
        FailureCase{"AdOutcomeUnknown", "frames 1\nad-outcomes admob skip,dance\n",
                    "demo.vqs:2: ad-outcomes: unknown outcome \"dance\""},
        FailureCase{"AdFillOutOfRange", "frames 1\nad-fill plumoads 0.5\nad-fill plumoads 2\n",
                    "demo.vqs:3: ad-fill: needs a number from 0 to 1, found \"2\""},
        FailureCase{"AdFillWithoutRate", "ad-fill admob\n", "demo.vqs:1: ad-fill needs NETWORK RATE"},
        FailureCase{"AdCommandUnknown", "ad-shuffle\n", "demo.vqs:1: unknown command \"ad-shuffle\""},
        FailureCase{"AdsBeforeTheStart", "ad-interstitial\n",
                    "demo.vqs:1: ad-interstitial: the ad manager has not started"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The quit confirmation of the title is the in-app alert; a script reads
// and answers it as a person would.
TEST_F(SessionScriptTest, AlertCommandsReadAndAnswerTheOpenAlert) {
    // CANCEL must leave the title in place, so the second back can open the alert again. OK then
    // quits the app, and the unknown last command would give status 1 if it were still run; status
    // 0 proves that the quit ended the script.
    auto [status, err] = Play(
        "frames 1\n"
        "back\n"
        "frames 1\n"
        "expect-alert quit Vestiqora\n"
        "alert CANCEL\n"
        "frames 2\n"
        "expect-screen Title\n"
        "back\n"
        "frames 1\n"
        "alert OK\n"
        "frames 1\n"
        "unknown-command-after-the-quit\n");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
}

// sign-in answers the sign-in sheet a provider opened; here the user cancels.
TEST_F(SessionScriptTest, SignInAnswersTheOpenSignInSheet) {
    // The sheet opens only after the agreement is accepted and a provider is tapped, so the script
    // walks that way first. The last line gives no frame count, which wait-log allows.
    auto [status, err] = Play(
        "frames 1\n"
        "send Login\n"
        "frames 1\n"
        "expect-screen UserAgree\n"
        "tap UserAgreeOK\n"
        "frames 1\n"
        "tap GoogleLogin\n"
        "frames 1\n"
        "expect-screen Title\n"
        "sign-in cancel\n"
        "wait-log Canceled\n");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
    // This Play has a new app in which no provider was tapped, so even a well-formed address is
    // refused.
    EXPECT_EQ(Play("frames 1\nsign-in mia@example.org\n").second, "demo.vqs:2: no sign-in is open\n");
    EXPECT_EQ(Play("frames 1\nsend Login\nframes 1\nsend UserAgreeOK\nframes 1\nsend GoogleLogin\n"
                   "frames 1\nsign-in mia\n")
                  .second,
              "demo.vqs:8: sign-in needs an e-mail address, cancel or fail, not \"mia\"\n");
}

// A suite of its own, because every TEST_P of a suite runs with all the values given to that
// suite.
class AlertFailure : public SessionScriptTest, public ::testing::WithParamInterface<FailureCase> {};

// The same comparison as for the other failures; a fresh fixture for each case means that no alert
// is left open from the one before.
TEST_P(AlertFailure, StopsWithFileLineAndWhatWasWrong) {
    auto [status, err] = Play(GetParam().script);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, std::string(GetParam().report) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlertFailure,
    ::testing::Values(
        FailureCase{"NoAlertToAnswer", "frames 1\nalert OK\n", "demo.vqs:2: no alert is open"},
        FailureCase{"NoAlertToRead", "frames 1\nexpect-alert quit\n", "demo.vqs:2: no alert is open"},
        FailureCase{"NoSuchButton", "frames 1\nback\nframes 1\nalert Maybe\n",
                    "demo.vqs:4: the alert has no button Maybe"},
        FailureCase{
            "OtherMessage", "frames 1\nback\nframes 1\nexpect-alert Saved\n",
            "demo.vqs:4: expected an alert containing \"Saved\", found \"Do you want to quit Vestiqora?\""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SessionScriptTest, LinesAfterAQuitAreNotRun) {
    std::string error;
    auto script = SessionScript::FromText("quit.vqs", "frames 1\nunknown-command\n", error);
    // An unknown command is no parse error: the text loads, and the command would be refused only
    // when its line is run.
    ASSERT_TRUE(script) << error;
    Runner runner(options);
    ASSERT_TRUE(runner.Start());
    runner.RunFrames(1);
    // The host quits before the script starts, which Play cannot arrange. Even the first line must
    // then be skipped without a report, and the run counts as passed.
    runner.GetHost().Quit();
    std::ostringstream err;
    EXPECT_EQ(script->Run(runner, err), 0);
    EXPECT_EQ(err.str(), "");
}

TEST(RunnerOptionsTest, ParsesTheDocumentedOptionsAndRejectsTheRest) {
    std::string error;
    const char* good[] = {"vestiqora", "--headless", "--frames", "3",     "--data-dir", "/tmp/x",
                          "--lang",    "ja",         "--script", "s.vqs", "--set",      "platform=ios"};
    // The count includes the program name at index 0, as argc does: one name and eleven further
    // words make 12.
    auto options = vestiqora::ParseRunnerOptions(12, good, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 3);
    EXPECT_EQ(options->dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(options->lang, "ja");
    EXPECT_EQ(options->script, std::filesystem::path("s.vqs"));
    ASSERT_EQ(options->settings.size(), 1u);
    // The argument of --set is split at "=" into a name and a value.
    EXPECT_EQ(options->settings[0], (std::pair<std::string, std::string>{"platform", "ios"}));

    // One case each for a number out of range, a missing value, a setting without "=" and an
    // unknown option.
    for (auto bad : std::vector<std::vector<const char*>>{{"vestiqora", "--frames", "-1"},
                                                          {"vestiqora", "--frames"},
                                                          {"vestiqora", "--set", "novalue"},
                                                          {"vestiqora", "--fly"}}) {
        // Cleared in each round, so that a message left by the previous case cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(vestiqora::ParseRunnerOptions(static_cast<int>(bad.size()), bad.data(), error))
            << bad[1];
        EXPECT_FALSE(error.empty());
    }
}

// A data folder that is a file, or lies under one, stops the start with one
// line naming what is in the way.
TEST_F(SessionScriptTest, ADataFolderThatCannotBeMadeStopsTheStartWithOneLine) {
    data.Write("file", "not a folder");
    const auto file = (data.Path() / "file").string();
    // The second path lies two levels below the file, yet the error must name the file itself as
    // the obstacle, next to the folder that was asked for.
    for (const auto& folder : {data.Path() / "file", data.Path() / "file" / "below" / "that"}) {
        SCOPED_TRACE(folder.string());
        options.dataDir = folder;
        engine::LogCapture log;
        Runner runner(options);
        EXPECT_FALSE(runner.Start());
        // Counts lines of every level, so a further warning or a second error on the way out would
        // fail the test.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Texts(engine::LogLevel::Error),
                  std::vector<std::string>{"Cannot use the data folder " + folder.string() + ": " + file +
                                           " is not a folder; the app stops"});
    }
    // "not a folder" is 12 bytes long, so an emptied or rewritten file would show here.
    EXPECT_EQ(std::filesystem::file_size(file), 12u) << "the file in the way is left as it was";
}

TEST_F(SessionScriptTest, TheIosFlavourIgnoresTheBackKey) {
    options.settings.emplace_back("platform", "ios");
    auto [status, err] = Play("frames 1\nback\nframes 2\nexpect-log Handle Message : BackButton\n");
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("demo.vqs:4:"), std::string::npos) << err;
}

// A button named twice: the first copy sits in a disabled canvas, so tap
// finds the second; inactive objects and other names are not found.
TEST_F(SessionScriptTest, TapTouchesTheCentreOfTheFirstShownUiObjectOfThatName) {
    testsupport::TempDir ui;
    // The content folder is rebuilt from links to the shipped entries, leaving out Scenes, so that
    // a test scene can take its place without touching the real one.
    for (const auto& entry : std::filesystem::directory_iterator(VQ_CONTENT_DIR))
        if (entry.path().filename() != "Scenes") ui.Link(entry.path().filename().string(), entry.path());
    // A piece of JSON shared by both buttons. It starts with the comma after the RectTransform and
    // stops before the message, which each button adds together with the closing brackets.
    const std::string button = R"(, {"type": "Image"}, {"type": "Button", "message": )";
    // The two buttons send different messages, so the log tells which one was touched. Shut comes
    // first in the tree, so a search that ignored the disabled canvas would end at FirstTwin.
    ui.Write("Scenes/MainScene.json",
             R"({"objects": [{"name": "GameContext", "components": [{"type": "GameContext"}],
      "children": [
        {"name": "Shut", "components": [{"type": "Canvas", "enabled": false}], "children": [
           {"name": "Twin", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300]})" +
                 button +
                 R"("FirstTwin"}]}]},
        {"name": "Shown", "components": [{"type": "Canvas"}], "children": [
           {"name": "Gone", "active": false, "components": [{"type": "Image"}]},
           {"name": "Twin", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300]})" +
                 button + R"("SecondTwin"}]}]}]}]})");
    options.contentDir = ui.Path();
    // The message is looked for right after tap with no frames line between, so tap itself has to
    // see the touch through to the click.
    auto [status, err] = Play("frames 1\ntap Twin\nexpect-log Handle Message : SecondTwin\n");
    EXPECT_EQ(status, 0) << err;
    // Gone exists in an enabled canvas but is inactive, and Nowhere is not in the scene at all;
    // both get the same report.
    for (const char* name : {"Gone", "Nowhere"}) {
        auto [failed, report] = Play("frames 1\ntap " + std::string(name) + "\n");
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(report, "demo.vqs:2: no active UI object " + std::string(name) + "\n");
    }
}

// Finger commands reach the gesture recognizers as a hand would: the whole
// drag arrives as pan movement, a pinch as scale.
TEST_F(SessionScriptTest, DragAndPinchCommandsMoveFingersOverSeveralFrames) {
    Runner runner(options);
    ASSERT_TRUE(runner.Start());
    engine::PanGestureRecognizer pan;
    float panned = 0;
    int panFrames = 0;
    // Only updates in the Executing state carry movement that counts. Their deltas are summed, so
    // the total can be compared with the distance of the drag however many frames it took.
    pan.StateUpdated = [&](engine::GestureRecognizer& g) {
        if (g.State() != engine::GestureState::Executing) return;
        panned += g.DeltaX();
        ++panFrames;
    };
    engine::PinchGestureRecognizer pinch;
    pinch.ZoomSpeed = 1.0f;
    float scale = 1;
    // Each update gives a factor relative to the one before, so the factors are multiplied: steps
    // of 1.6 and 1.25 would make 2.
    pinch.StateUpdated = [&](engine::GestureRecognizer& g) {
        if (g.State() == engine::GestureState::Executing)
            scale *= static_cast<engine::PinchGestureRecognizer&>(g).ScaleMultiplier();
    };
    auto& gestures = runner.GetHost().GetInput().Gestures();
    gestures.AddGesture(&pan);
    gestures.AddGesture(&pinch);

    // Unlike Play, this keeps one Runner for all the scripts of the test, so the recognizers added
    // to its input stay in use from one script to the next.
    const auto run = [&runner](const std::string& text, std::ostream& err) {
        std::string error;
        auto script = SessionScript::FromText("touch.vqs", text, error);
        EXPECT_TRUE(script) << error;
        return script ? script->Run(runner, err) : 2;
    };
    std::ostringstream err;
    // The arguments are X Y DX DY: the finger goes from x 300 to x 420 and keeps its height, so
    // the deltas should add up to 120. The tolerance allows for rounding in the steps.
    EXPECT_EQ(run("frames 1\ndrag 300 900 120 0\n", err), 0) << err.str();
    EXPECT_NEAR(panned, 120.0f, 0.5f);
    EXPECT_GT(panFrames, 1) << "the drag should be spread over frames";
    EXPECT_EQ(run("pinch 540 960 2\n", err), 0) << err.str();
    EXPECT_NEAR(scale, 2.0f, 0.05f);
    runner.RunFrames(1);  // lifted fingers are seen as ended for one frame
    EXPECT_TRUE(runner.GetHost().GetInput().Touches().empty()) << "every finger lifts at the end";

    // The scale is compared exactly afterwards, which works because a refused pinch must cause no
    // update at all. Had nan reached the product, the scale would be nan and equal to nothing, not
    // even itself.
    const float scaleBefore = scale;
    std::ostringstream out;
    EXPECT_EQ(run("frames 1\npinch 540 960 nan\n", out), 1);
    EXPECT_EQ(out.str(),
              "touch.vqs:2: pinch needs X Y FACTOR (pixels, -100000 to 100000; FACTOR 0.01 to 100), found "
              "\"540 960 nan\"\n");
    EXPECT_EQ(scale, scaleBefore) << "a refused pinch moves no finger";
    // The recognizers were added by address and are destroyed before the runner, which was
    // declared first. They are taken out so that the host is not left with pointers to dead
    // objects.
    gestures.RemoveGesture(&pan);
    gestures.RemoveGesture(&pinch);
}

// Every number a command reads is finite and inside its documented range.
TEST(ScriptArguments, RefusesNumbersOutsideTheirRanges) {
    const std::string tapAt = "tap-at needs X Y (pixels, -100000 to 100000)";
    const std::string drag = "drag needs X Y DX DY [FINGERS 1-5] (pixels, -100000 to 100000)";
    const std::string pinch = "pinch needs X Y FACTOR (pixels, -100000 to 100000; FACTOR 0.01 to 100)";
    // The rows pair accepted limits with values just past them, such as 100000 with 100001 and
    // 10000 with 10001. 1e39 is too large for a float and 99999999999 for a 32-bit int, so these
    // must be refused and not wrap or turn into infinity. The finger count must be whole, so 2.5
    // fails although it lies between 1 and 5.
    const struct {
        const char* command;
        const char* argument;
        std::string report;  // empty: accepted
    } cases[] = {
        {"tap-at", "540 960", ""},
        {"tap-at", "-100000 100000", ""},
        {"tap-at", "nan nan", tapAt},
        {"tap-at", "inf 0", tapAt},
        {"tap-at", "100001 0", tapAt},
        {"tap-at", "1e39 0", tapAt},
        {"tap-at", "1 2 3", tapAt},
        {"tap-at", "x 2", tapAt},
        {"drag", "1 2 3", drag},
        {"drag", "1 2 3 4 5", ""},
        {"drag", "1 2 -inf 4", drag},
        {"drag", "1 2 3 4 2.5", drag},
        {"drag", "1 2 3 4 6", drag},
        {"drag", "1 2 3 4 nan", drag},
        {"pinch", "540 960 0.01", ""},
        {"pinch", "540 960 100", ""},
        {"pinch", "540 960 nan", pinch},
        {"pinch", "540 960 inf", pinch},
        {"pinch", "540 960 0", pinch},
        {"pinch", "540 960 101", pinch},
        {"pinch", "nan 960 2", pinch},
        {"frames", "0", ""},
        {"frames", "10000", ""},
        {"frames", "10001", "frames needs a whole number from 0 to 10000"},
        {"frames", "2147483647", "frames needs a whole number from 0 to 10000"},
        {"frames", "99999999999", "frames needs a whole number from 0 to 10000"},
        {"frames", "-1", "frames needs a whole number from 0 to 10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.argument);
        std::string error;
        // frames has a reader of its own, while the three touch commands share Stroke, which is
        // told the command's name to know which numbers to expect.
        const bool accepted =
            std::string_view(c.command) == "frames"
                ? vestiqora::ScriptArguments::FrameCount(c.argument, error).has_value()
                : vestiqora::ScriptArguments::Stroke(c.command, c.argument, error).has_value();
        EXPECT_EQ(accepted, c.report.empty());
        // The table holds only the fixed part of the message; the refused argument is added here
        // in quotes. An accepted argument must leave the error empty.
        EXPECT_EQ(error, c.report.empty() ? "" : c.report + ", found \"" + c.argument + "\"");
    }
}

// A script file that cannot be one is refused before the run, with its place.
TEST(SessionScriptLoad, RefusesWhatIsNotARegularFileOrHasAnOverlongLine) {
    testsupport::TempDir dir;
    const auto path = [&](const char* name) { return (dir.Path() / name).string(); };
    std::filesystem::create_directory(dir.Path() / "folder.vqs");
    // Opening a pipe that has no writer blocks, so the loader must look at the file type before it
    // opens the file; otherwise this test would hang.
    ASSERT_EQ(::mkfifo(path("fifo.vqs").c_str(), 0600), 0);
    dir.Write("long.vqs", "frames 1\n# fine\n" + std::string(5000, 'x') + "\nframes 1\n");
    // "send " and 4091 letters make exactly 4096 characters, the longest line allowed; the line
    // break does not count.
    dir.Write("edge.vqs", "send " + std::string(4091, 'x') + "\n");
    const struct {
        std::string file;
        std::string error;  // empty: loads
    } cases[] = {
        {path("folder.vqs"), path("folder.vqs") + ":1: cannot read the script: not a regular file"},
        {path("fifo.vqs"), path("fifo.vqs") + ":1: cannot read the script: not a regular file"},
        {"/dev/zero", "/dev/zero:1: cannot read the script: not a regular file"},
        {path("absent.vqs"), path("absent.vqs") + ":1: cannot read the script: No such file or directory"},
        {path("long.vqs"), path("long.vqs") + ":3: the line is longer than 4096 characters"},
        {path("edge.vqs"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        const auto script = SessionScript::Load(c.file, error);
        EXPECT_EQ(script.has_value(), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
