// Reduces an RGB frame to at most 256 colours for GIF: a median cut over a
// 6-6-6 bit histogram picks the palette, an ordered (Bayer) dither spreads
// the error without the frame-to-frame crawl of error diffusion where a
// colour falls between palette entries (pixels the palette holds closely
// stay undithered), and a lookup table filled on first use maps each pixel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/image/RgbPixels.h"

namespace platform {

struct QuantizedFrame {
    int width = 0;
    int height = 0;
    int colorCount = 0;                           // entries of palette in use
    std::array<std::uint8_t, 256 * 3> palette{};  // RGB
    std::vector<std::uint8_t> indices;            // one a pixel, rows top to bottom
};

class ColorQuantizer {
public:
    // ditherStrength 0 (none) to 1 (8 levels of red and blue, 4 of green).
    static QuantizedFrame Quantize(const RgbPixels& frame, float ditherStrength);
};

}  // namespace platform
