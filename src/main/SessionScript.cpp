/*
 * Parses a session script into numbered commands and plays them in order against a Runner,
 * stopping at the first failure. Run hands each line to Execute, which answers simple commands
 * itself and passes the others to a handler; an empty string means the line passed, and other text
 * is the failure Run prints with the file and line. Touches reach the app through the host's input
 * queue and take effect as frames run. The log capture is shared by expect-log and wait-log, and a
 * successful match in either discards what was captured so far.
 */
#include "main/SessionScript.h"

#include <glm/glm.hpp>
#include <sstream>

#include "app/ads/AdManager.h"
#include "app/core/GameContext.h"
#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "main/Runner.h"
#include "main/ScriptArguments.h"
#include "platform/ads/DesktopAdSdk.h"
#include "platform/files/ReadTextFile.h"

namespace vestiqora {
namespace {

// The carriage return is in the set so that scripts with Windows line ends parse the same; text of
// blanks alone gives an empty string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The first active object of that name, in hierarchy order, that an
// enabled canvas shows.
engine::GameObject* FindShownUiObject(engine::GameObject& object, std::string_view name) {
    // An inactive object hides its whole subtree, so the search stops here. An object that merely
    // fails the name or canvas test below still has its children searched.
    if (!object.ActiveSelf()) return nullptr;
    if (object.Name() == name && engine::Canvas::InEnabledCanvas(object)) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (auto* found = FindShownUiObject(*object.Child(i), name)) return found;
    return nullptr;
}

// "A/B": the first shown B inside the first shown A.
engine::GameObject* FindShownUiObject(engine::Host& host, std::string_view name) {
    const auto slash = name.find('/');
    const auto first = name.substr(0, slash);
    for (auto* scene : host.Scenes().LoadedScenes())
        for (auto* root : scene->RootObjects())
            if (auto* found = FindShownUiObject(*root, first)) {
                if (slash == std::string_view::npos) return found;
                // The search starts at the children, so "A/A" needs a second A below the first. B
                // may sit at any depth, and everything after the first slash is taken as one name.
                for (std::size_t i = 0; i < found->ChildCount(); ++i)
                    if (auto* inner = FindShownUiObject(*found->Child(i), name.substr(slash + 1)))
                        return inner;
                // Only the first shown A is tried: when it holds no shown B the search fails, even
                // if a later A would have one.
                return nullptr;
            }
    return nullptr;
}

// Takes steps + 2 frames: one for the touch down, one for each move and one for the lift, so a tap
// takes 2 and a 6-step drag 8. The frame after the touch down lets the app see the press before
// anything moves. The index of a finger is its touch id throughout, so from and to must have the
// same length.
void PlayStroke(Runner& runner, const FingerStroke& stroke) {
    auto& input = runner.GetHost().GetInput();
    for (std::size_t i = 0; i < stroke.from.size(); ++i)
        input.QueueTouchDown(static_cast<int>(i), stroke.from[i]);
    runner.RunFrames(1);
    for (int step = 1; step <= stroke.steps; ++step) {
        // Runs from 1/steps to exactly 1, so the last move lands on the target: from x 100 to x
        // 160 in 6 steps gives 110, 120 and so on up to 160.
        const float t = static_cast<float>(step) / static_cast<float>(stroke.steps);
        for (std::size_t i = 0; i < stroke.from.size(); ++i)
            input.QueueTouchMove(static_cast<int>(i), glm::mix(stroke.from[i], stroke.to[i], t));
        runner.RunFrames(1);
    }
    for (std::size_t i = 0; i < stroke.to.size(); ++i) input.QueueTouchUp(static_cast<int>(i), stroke.to[i]);
    runner.RunFrames(1);
}

// Walks up from the hit object, so a hit on a label inside a button counts as the button. A null
// hit covers nothing.
bool Covers(const engine::GameObject& object, const engine::GameObject* hit) {
    for (const engine::GameObject* at = hit; at; at = at->Parent())
        if (at == &object) return true;
    return false;
}

}  // namespace

SessionScript::SessionScript(std::string scriptName, std::vector<Line> scriptLines)
    : name(std::move(scriptName)),
      lines(std::move(scriptLines)),
      capture(std::make_unique<engine::LogCapture>()) {}

std::optional<SessionScript> SessionScript::FromText(std::string scriptName, const std::string& text,
                                                     std::string& error) {
    std::vector<Line> parsed;
    std::istringstream in(text);
    std::string raw;
    // The number also counts blank and comment lines, which are skipped below, so that reports
    // match the line in the file.
    for (int number = 1; std::getline(in, raw); ++number) {
        // Measured before trimming, so an overlong comment or run of blanks is refused too.
        if (raw.size() > kMaxLineLength) {
            error = scriptName + ":" + std::to_string(number) + ": the line is longer than " +
                    std::to_string(kMaxLineLength) + " characters";
            return std::nullopt;
        }
        std::string line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const auto space = line.find_first_of(" \t");
        // "wait-log saved 60" becomes the command "wait-log" and the argument "saved 60"; each
        // handler splits its argument further. A '#' after the command is part of the argument,
        // since only a leading one marks a comment.
        Line entry{number, line.substr(0, space), space == std::string::npos ? "" : Trim(line.substr(space))};
        parsed.push_back(std::move(entry));
    }
    return SessionScript(std::move(scriptName), std::move(parsed));
}

std::optional<SessionScript> SessionScript::Load(const std::filesystem::path& file, std::string& error) {
    const auto text = platform::ReadTextFile(file, error);
    if (!text) {
        error = file.string() + ":1: cannot read the script: " + error;
        return std::nullopt;
    }
    return FromText(file.string(), *text, error);
}

int SessionScript::Run(Runner& runner, std::ostream& err) {
    for (const auto& line : lines) {
        // Checked before each line, so once the app has asked to quit, the remaining lines are
        // left out and the script still counts as passed.
        if (runner.GetHost().QuitRequested()) return 0;
        if (auto failure = Execute(line, runner); !failure.empty()) {
            err << name << ":" << line.number << ": " << failure << "\n";
            return 1;
        }
    }
    return 0;
}

std::string SessionScript::Execute(const Line& line, Runner& runner) {
    auto& host = runner.GetHost();
    if (line.command == "frames") {
        std::string error;
        const auto count = ScriptArguments::FrameCount(line.argument, error);
        if (!count) return error;
        runner.RunFrames(*count);
        return {};
    }
    if (line.command == "back") {
        // Only queues the key and runs no frame, so a script needs a later command that does, such
        // as frames, before it checks the effect.
        host.GetInput().QueueBackKeyRelease();
        return {};
    }
    if (line.command == "send") {
        auto* context = runner.Context();
        if (!context) return "send: there is no GameContext in the loaded scenes";
        context->HandleUIMessage(line.argument);
        return {};
    }
    if (line.command == "expect-screen") {
        auto* context = runner.Context();
        auto* machine = context ? context->GetStateManager() : nullptr;
        const auto* current = machine ? machine->GetCurrentState() : nullptr;
        // With no context, state manager or current state the name is "no screen", so
        // "expect-screen no screen" passes in that case.
        const std::string found = current ? current->stateName : "no screen";
        if (found == line.argument) return {};
        return "expected screen " + line.argument + ", found " + found;
    }
    if (line.command == "expect-log") {
        const bool found = capture->Contains(line.argument);
        // Clearing drops every captured line, not just the match. If "A" and "B" were both logged,
        // "expect-log A" followed by "expect-log B" fails on the second.
        capture->Clear();
        if (found) return {};
        return "expected a log line containing \"" + line.argument +
               "\", found none since the previous expect-log";
    }
    if (line.command == "wait-log") return WaitLog(line, runner);
    if (line.command == "tap-at" || line.command == "drag" || line.command == "pinch")
        return Touch(line, runner);
    if (line.command == "tap") return TapObject(line, runner);
    if (line.command == "alert" || line.command == "expect-alert") return Alert(line, runner);
    if (line.command.starts_with("ad-")) return Ads(line, runner);
    if (line.command == "sign-in") return SignIn(line, runner);
    if (line.command == "snapshot") {
        if (line.argument.empty()) return "snapshot needs a file name";
        if (auto failure = runner.Snapshot(line.argument); !failure.empty()) return "snapshot: " + failure;
        return {};
    }
    if (line.command == "export-glb") {
        if (line.argument.empty()) return "export-glb needs a file name";
        if (auto failure = runner.ExportGlb(line.argument); !failure.empty()) return "export-glb: " + failure;
        return {};
    }
    if (line.command == "import") {
        if (line.argument.empty()) return "import needs a card file or an outfit code";
        // A refusal is the app's answer, checked with expect-log or expect-alert.
        bool imported = false;
        if (auto failure = runner.Import(line.argument, imported); !failure.empty())
            return "import: " + failure;
        return {};
    }
    return "unknown command \"" + line.command + "\"";
}

// ad-outcomes NETWORK LIST and ad-fill NETWORK RATE steer a stand-in SDK;
// ad-interstitial asks the ad manager for an interstitial, ad-banner loads
// the banner sources it holds (no screen of the app does either).
std::string SessionScript::Ads(const Line& line, Runner& runner) {
    auto* ads = AdManager::Instance();
    if (line.command == "ad-interstitial" || line.command == "ad-banner") {
        if (!ads) return line.command + ": the ad manager has not started";
        if (line.command == "ad-interstitial")
            ads->ShowInterstitial();
        else
            for (auto* banner : ads->banners) banner->Request();
        return {};
    }
    // Execute sends every command starting with "ad-" here, so misspelt ones have to be refused at
    // this point.
    if (line.command != "ad-outcomes" && line.command != "ad-fill")
        return "unknown command \"" + line.command + "\"";
    const auto space = line.argument.find_first_of(" \t");
    const std::string network = line.argument.substr(0, space);
    const std::string value = space == std::string::npos ? "" : Trim(line.argument.substr(space));
    auto* sdk = runner.AdSdks().Get(network);
    if (!sdk) return line.command + ": no ad network \"" + network + "\"";
    if (value.empty())
        return line.command + " needs NETWORK " + (line.command == "ad-fill" ? "RATE" : "LIST");
    std::string error;
    if (line.command == "ad-outcomes") {
        auto outcomes = platform::ParseAdOutcomes(value, error);
        if (!outcomes) return "ad-outcomes: " + error;
        sdk->SetOutcomes(std::move(*outcomes));
        return {};
    }
    const auto rate = ScriptArguments::Fraction(value, error);
    if (!rate) return "ad-fill: " + error;
    sdk->SetFillRate(*rate);
    return {};
}

// wait-log TEXT [FRAMES]: frames run until a line containing TEXT is
// written (one seen since the previous expect-log or wait-log counts at once).
std::string SessionScript::WaitLog(const Line& line, Runner& runner) {
    std::string text = line.argument;
    int limit = kDefaultWaitFrames;
    // The last word is the frame limit if FrameCount accepts it: "saved 60" waits up to 60 frames
    // for "saved". Otherwise it stays part of the text, as in "level 20000", which is above the
    // range. A text that itself ends in a small number needs a limit after it, as in "level 3
    // 300".
    if (const auto space = text.find_last_of(" \t"); space != std::string::npos) {
        std::string error;
        if (const auto frames = ScriptArguments::FrameCount(Trim(text.substr(space)), error)) {
            limit = *frames;
            text = Trim(text.substr(0, space));
        }
    }
    if (text.empty()) return "wait-log needs TEXT [FRAMES]";
    // The text is looked for before each frame, so a limit of 0 checks once and runs nothing, and
    // a limit of 60 checks a last time after the 60th frame. Unlike in Run, a quit while waiting
    // is a failure.
    for (int frame = 0; !capture->Contains(text); ++frame) {
        if (frame == limit || runner.GetHost().QuitRequested())
            return "waited " + std::to_string(frame) + " frames for a log line containing \"" + text + "\"";
        runner.RunFrames(1);
    }
    capture->Clear();
    return {};
}

std::string SessionScript::Touch(const Line& line, Runner& runner) {
    std::string error;
    const auto stroke = ScriptArguments::Stroke(line.command, line.argument, error);
    if (!stroke) return error;
    PlayStroke(runner, *stroke);
    return {};
}

std::string SessionScript::TapObject(const Line& line, Runner& runner) {
    auto& host = runner.GetHost();
    // Rects as the coming frame will see them, whatever changed since the last.
    engine::UiLayout::Run(host, glm::vec2(host.ScreenSize()));
    auto* object = FindShownUiObject(host, line.argument);
    if (!object) return "no active UI object " + line.argument;
    const glm::vec2 centre = engine::RectTransform::ScreenRectOf(*object).Center();
    // A finger lands on whatever is drawn there: the object is covered, or
    // scrolled out of its list, when that is neither it nor inside it.
    if (!Covers(*object, host.Events().Raycast(centre)))
        return line.argument + " is hidden at " + std::to_string(static_cast<int>(centre.x)) + " " +
               std::to_string(static_cast<int>(centre.y));
    // The same point at both ends and no steps make a plain tap: down for one frame, then up.
    PlayStroke(runner, FingerStroke{{centre}, {centre}, 0});
    return {};
}

// alert answers the open alert as a tap on its button would; expect-alert
// reads its message.
std::string SessionScript::Alert(const Line& line, Runner& runner) {
    auto& alert = runner.Alert();
    if (!alert.IsOpen()) return "no alert is open";
    if (line.command == "expect-alert") {
        // An empty argument is found in any message, so a bare expect-alert only checks that an
        // alert is open.
        if (alert.Message().find(line.argument) != std::string::npos) return {};
        return "expected an alert containing \"" + line.argument + "\", found \"" + alert.Message() + "\"";
    }
    if (!alert.Answer(line.argument)) return "the alert has no button " + line.argument;
    return {};
}

// sign-in answers the open sign-in sheet: an e-mail signs in with it,
// "cancel" and "fail" end the sign-in so.
std::string SessionScript::SignIn(const Line& line, Runner& runner) {
    auto& sheet = runner.SignIn();
    if (!sheet.IsOpen()) return "no sign-in is open";
    // The two words are tested before Answer, so neither is ever tried as an e-mail address.
    if (line.argument == "cancel") return sheet.Cancel() ? std::string() : "no sign-in is open";
    if (line.argument == "fail") return sheet.Fail() ? std::string() : "no sign-in is open";
    if (!sheet.Answer(line.argument))
        return "sign-in needs an e-mail address, cancel or fail, not \"" + line.argument + "\"";
    return {};
}

}  // namespace vestiqora
