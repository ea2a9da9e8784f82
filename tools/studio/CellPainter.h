// Atlas cells drawn on the CPU: colour swatches, lettered placeholders for
// icons that could not be rendered, rendered pictures reduced to cell size,
// and pictures with caption lines under them.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RgbImage.h"
#include "platform/storage/SaveGameSerializer.h"

namespace engine {
class Font;
}

namespace vestiqora::studio {

class CellPainter {
public:
    // A disc of the colour on the backdrop.
    static platform::ImageData Swatch(int size, const glm::vec3& backdrop, const glm::vec3& color);
    // A grey, framed cell showing the letters; without a font only the frame.
    static platform::ImageData Placeholder(int size, std::string_view letters, const engine::Font* font);
    // The picture scaled to size x size, filtered in sRGB so edges stay even.
    static platform::ImageData Reduce(const engine::RgbImage& picture, int size);
    // A side x side cell on white: the picture at the top, centred, and the
    // lines one under another in the room left below it; without a font no lines.
    static platform::ImageData Captioned(const platform::ImageData& picture, int side,
                                         const std::vector<std::string>& lines, const engine::Font* font);
    // Clears the picture outside a rounded square inset by `inset` pixels
    // with corners of `radius`, with a one-pixel soft edge: icons drawn in
    // the dressing screen's rounded frames stay inside them.
    static void RoundCorners(platform::ImageData& picture, float inset, float radius);
    // "Icon_Hair_Bob_01" -> "HB": the first letters of the type prefix and
    // the descriptor.
    static std::string Initials(std::string_view iconName);
};

}  // namespace vestiqora::studio
