// Session scripts come from users' files: any text must parse without a
// crash, and so must the numbers of every line as the commands read them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "main/ScriptArguments.h"
#include "main/SessionScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = vestiqora::SessionScript::FromText("fuzz.vqs", text, error);
    if (!script) return 0;
    for (const auto& line : script->Lines()) {
        if (line.command == "frames") vestiqora::ScriptArguments::FrameCount(line.argument, error);
        if (line.command == "tap-at" || line.command == "drag" || line.command == "pinch")
            vestiqora::ScriptArguments::Stroke(line.command, line.argument, error);
    }
    return 0;
}
