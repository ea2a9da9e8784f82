// The naming rules of the data folder, shared by the file-backed services and
// their test fakes so that both accept and produce the same names.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace platform {

// A name that stays inside the data folder and cannot collide with our
// temporary files: not empty, no '/', no "..", no NUL, not starting with '.'
// (temporaries and other hidden files), at most 200 bytes so that the
// temporary and kept-aside names derived from it still fit a file name.
bool IsPlainFileName(std::string_view name);

// The name a damaged file is renamed to: NAME.damaged-YYYYMMDDTHHMMSSZ (UTC)
// for the first attempt, with "-2", "-3"... appended for later attempts when
// the earlier names are taken.
std::string AsideName(std::string_view name, std::chrono::system_clock::time_point when, int attempt = 1);

}  // namespace platform
