#include "main/SessionScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "app/core/GameContext.h"
#include "engine/runtime/Host.h"
#include "main/Runner.h"

namespace vestiqora {
namespace {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

std::optional<int> ParseCount(const std::string& text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0) return std::nullopt;
    return n;
}

}  // namespace

SessionScript::SessionScript(std::string scriptName, std::vector<Line> scriptLines)
    : name(std::move(scriptName)), lines(std::move(scriptLines)), capture(std::make_unique<engine::LogCapture>()) {}

SessionScript SessionScript::FromText(std::string scriptName, const std::string& text) {
    std::vector<Line> parsed;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        std::string line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const auto space = line.find_first_of(" \t");
        Line entry{number, line.substr(0, space), space == std::string::npos ? "" : Trim(line.substr(space))};
        parsed.push_back(std::move(entry));
    }
    return SessionScript(std::move(scriptName), std::move(parsed));
}

std::optional<SessionScript> SessionScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(file.string(), text.str());
}

int SessionScript::Run(Runner& runner, std::ostream& err) {
    for (const auto& line : lines) {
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
        auto count = ParseCount(line.argument);
        if (!count) return "frames needs a whole number >= 0, found \"" + line.argument + "\"";
        runner.RunFrames(*count);
        return {};
    }
    if (line.command == "back") {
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
        const std::string found = current ? current->stateName : "no screen";
        if (found == line.argument) return {};
        return "expected screen " + line.argument + ", found " + found;
    }
    if (line.command == "expect-log") {
        const bool found = capture->Contains(line.argument);
        capture->Clear();
        if (found) return {};
        return "expected a log line containing \"" + line.argument + "\", found none since the previous expect-log";
    }
    if (line.command == "snapshot") {
        if (line.argument.empty()) return "snapshot needs a file name";
        if (auto failure = runner.Snapshot(line.argument); !failure.empty()) return "snapshot: " + failure;
        return {};
    }
    return "unknown command \"" + line.command + "\"";
}

}  // namespace vestiqora
