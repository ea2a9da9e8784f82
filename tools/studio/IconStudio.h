// Makes both icon atlases: every icon of the style tables rendered on the stage (or a
// swatch, or a placeholder with the failure recorded), packed and written to the UI folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/SaveGameSerializer.h"
#include "studio/IconCatalogue.h"

namespace vestiqora::studio {

class IconStage;

struct IconFailure {
    IconEntry entry;
    std::string problem;
};

struct IconReport {
    std::string fatal;  // why no atlas was written; empty otherwise
    std::map<std::string, int> renderedByType;
    std::map<std::string, int> missingByType;
    std::vector<IconFailure> failures;
    std::vector<std::string> written;  // "iconAtlas.png 2048x1408" per atlas
};

class IconStudio {
public:
    explicit IconStudio(IconStage& stage) : stage(stage) {}

    // Writes iconAtlas and iconAtlas2 (.png and .json) into uiFolder.
    IconReport Run(const std::filesystem::path& uiFolder);

private:
    platform::ImageData Paint(const IconEntry& entry, IconReport& report);
    platform::ImageData Photograph(const IconEntry& entry, IconReport& report);
    platform::ImageData Placeholder(const IconEntry& entry, std::string problem, IconReport& report);

    IconStage& stage;
};

}  // namespace vestiqora::studio
