// Session scripts come from users' files: any text must parse without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "main/SessionScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vestiqora::SessionScript::FromText("fuzz.vqs", text);
    return 0;
}
