// Draws one line of plain ASCII text into RGB pixels on the CPU (captions
// on pictures the app makes), with the UI's default font and its fallbacks.
#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "engine/render/RgbImage.h"

namespace engine {

class FontLibrary;

class TextStamp {
public:
    // The pen advance of the whole line, pixels.
    static int Width(FontLibrary& fonts, std::string_view text, int pixelSize);
    // The line from x (left edge) on the baseline y (rows from the top),
    // each glyph's coverage blended in colour; what falls outside is clipped.
    static void Draw(FontLibrary& fonts, std::string_view text, int pixelSize, glm::u8vec3 colour,
                     RgbImage& image, int x, int baseline);
};

}  // namespace engine
