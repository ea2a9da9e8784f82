// Options for a whole app run kept apart from the user's own: headless, the
// source tree's content, data and settings inside a temporary folder (the
// settings file is never written, so defaults apply), English.
#pragma once

#include "main/RunnerOptions.h"
#include "support/TempDir.h"

namespace testsupport {

inline vestiqora::RunnerOptions IsolatedRunnerOptions(const TempDir& dir) {
    vestiqora::RunnerOptions options;
    options.headless = true;
    options.contentDir = VQ_CONTENT_DIR;
    options.dataDir = dir.Path() / "data";
    options.settingsFile = dir.Path() / "no-settings.json";
    options.lang = "en";
    return options;
}

}  // namespace testsupport
