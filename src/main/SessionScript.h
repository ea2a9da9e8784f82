// Session scripts: one command a line, '#' starts a comment. They drive a
// run the way a person would and check what it shows (docs/session-scripts.md).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/Logger.h"

namespace vestiqora {

class Runner;

class SessionScript {
public:
    struct Line {
        int number = 0;
        std::string command;
        std::string argument;
    };

    // Longer lines are not commands but a damaged or wrong file.
    static constexpr std::size_t kMaxLineLength = 4096;
    // Frames wait-log runs at most when the script names none.
    static constexpr int kDefaultWaitFrames = 300;

    // Reads a script; nullopt with error set to "FILE:LINE: ..." when the
    // file is not a regular readable file or a line is too long.
    static std::optional<SessionScript> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<SessionScript> FromText(std::string name, const std::string& text,
                                                 std::string& error);

    const std::vector<Line>& Lines() const { return lines; }

    // Runs every line; 0 at the end or when the app quits, 1 on an unknown
    // command or a failed expectation, reported on err as "FILE:LINE: ...".
    int Run(Runner& runner, std::ostream& err);

private:
    SessionScript(std::string name, std::vector<Line> lines);
    // Empty when the line passed, else what was expected and found.
    std::string Execute(const Line& line, Runner& runner);
    // tap-at, drag and pinch: fingers on the screen, in pixels with y up.
    std::string Touch(const Line& line, Runner& runner);
    // tap NAME: a finger on the centre of a UI object found by name.
    std::string TapObject(const Line& line, Runner& runner);
    // wait-log TEXT [FRAMES]: frames until the log shows TEXT.
    std::string WaitLog(const Line& line, Runner& runner);
    // alert and expect-alert: the open alert dialog.
    std::string Alert(const Line& line, Runner& runner);
    std::string Ads(const Line& line, Runner& runner);
    // sign-in EMAIL|cancel|fail: the open sign-in sheet.
    std::string SignIn(const Line& line, Runner& runner);

    std::string name;
    std::vector<Line> lines;
    // Created with the script so that expectations see the whole run.
    std::unique_ptr<engine::LogCapture> capture;
};

}  // namespace vestiqora
