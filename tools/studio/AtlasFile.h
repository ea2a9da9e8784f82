// Writes a sprite atlas as the UI reads it: NAME.png and NAME.json
// ({"texture": "UI/NAME", "sprites": {"Name": [x, y, w, h]}}) in a folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/SaveGameSerializer.h"
#include "studio/AtlasPacker.h"

namespace vestiqora::studio {

class AtlasFile {
public:
    // The description, sprites in the layout's order.
    static std::string Json(const AtlasLayout& layout, std::string_view textureName);
    // Empty on success, else what went wrong.
    static std::string WritePng(const std::filesystem::path& file, const platform::ImageData& image);
    static std::string Write(const std::filesystem::path& folder, std::string_view atlasName,
                             const AtlasLayout& layout, const platform::ImageData& image);
};

}  // namespace vestiqora::studio
