// A settings file is the user's own text: any of it must be taken or refused
// with a reason, never crash or overflow the stack.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto settings = platform::Settings::Defaults();
    std::string error;
    settings.MergeText(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
