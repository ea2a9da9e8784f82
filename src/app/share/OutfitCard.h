// An outfit card: a slot's thumbnail at twice its size above a caption band
// with the app's name and a date, encoded as a PNG whose private chunk
// carries the outfit (the bytes of its outfit code).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/SaveContext.h"
#include "engine/render/RgbImage.h"

namespace engine {
class FontLibrary;
class Texture;
}  // namespace engine

namespace vestiqora {

class OutfitCard {
public:
    static constexpr int kScale = 2;
    static constexpr int kPictureWidth = 210 * kScale;
    static constexpr int kPictureHeight = 300 * kScale;
    static constexpr int kBandHeight = 64;
    static constexpr int kTextSize = 28;
    static constexpr std::string_view kAppName = "Vestiqora";

    // The card's pixels; without a thumbnail the picture area stays plain.
    static engine::RgbImage Picture(const engine::Texture* thumbnail, std::string_view date,
                                    engine::FontLibrary& fonts);
    // The card file; nullopt with problem set when the outfit or the
    // picture cannot be written.
    static std::optional<std::vector<std::byte>> Make(const SaveContext& outfit,
                                                      const engine::Texture* thumbnail, std::string_view date,
                                                      engine::FontLibrary& fonts, std::string& problem);
};

}  // namespace vestiqora
