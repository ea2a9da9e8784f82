/*
 * Draws an outfit as a picture with a caption band and hides nothing of it in the pixels: the
 * outfit itself travels in a PNG chunk. Make packs the outfit, draws through Picture, encodes the
 * result and inserts the chunk, stopping at the first step that fails. Pixels are packed RGB,
 * three bytes each, row after row, which the helpers and the copy in Picture rely on.
 */
#include "app/share/OutfitCard.h"

#include <algorithm>

#include "app/capture/GifScreenShot.h"
#include "app/share/OutfitCode.h"
#include "app/share/OutfitImport.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextStamp.h"
#include "platform/image/FastPngEncoder.h"
#include "platform/image/PngChunks.h"

namespace vestiqora {
namespace {

constexpr glm::u8vec3 kPlain{236, 230, 240};
constexpr glm::u8vec3 kBand{58, 42, 74};
constexpr glm::u8vec3 kText{255, 255, 255};
constexpr int kMargin = 18;

// Drops the alpha byte of each RGBA pixel without blending, so a transparent pixel keeps its
// stored colour.
engine::RgbImage ToRgb(const engine::Texture& texture) {
    engine::RgbImage image{texture.Width(), texture.Height(), {}};
    const auto& rgba = texture.Pixels();
    image.rgb.reserve(rgba.size() / 4 * 3);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        image.rgb.insert(image.rgb.end(), &rgba[i], &rgba[i + 3]);
    return image;
}

// Paints full rows from top up to but not including bottom. Nothing is clipped, so the rows must
// lie within the image.
void Fill(engine::RgbImage& image, int top, int bottom, glm::u8vec3 colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3 + static_cast<std::size_t>(c)] =
                    colour[c];
}

}  // namespace

engine::RgbImage OutfitCard::Picture(const engine::Texture* thumbnail, std::string_view date,
                                     engine::FontLibrary& fonts) {
    engine::RgbImage card{kPictureWidth, kPictureHeight + kBandHeight, {}};
    card.rgb.resize(static_cast<std::size_t>(card.width) * card.height * 3);
    if (thumbnail && thumbnail->Width() > 0 && thumbnail->Height() > 0) {
        const auto picture = GifScreenShot::ScaleTexture(ToRgb(*thumbnail), kPictureWidth, kPictureHeight);
        // The scaled picture is as wide as the card, so one straight copy fills exactly the top
        // 600 of its 664 rows.
        std::ranges::copy(picture.rgb, card.rgb.begin());
    } else {
        Fill(card, 0, kPictureHeight, kPlain);
    }
    Fill(card, kPictureHeight, card.height, kBand);
    // Centres the text in the band, counting seven tenths of the text size as letter height: 28 *
    // 7 / 10 gives 19, (64 + 19) / 2 gives 41, so the baseline is at 641, with 22 rows above the
    // letters and 23 below.
    const int baseline = kPictureHeight + (kBandHeight + kTextSize * 7 / 10) / 2;
    engine::TextStamp::Draw(fonts, kAppName, kTextSize, kText, card, kMargin, baseline);
    // Measured first because the date is right-aligned: it starts at 420 - 18 - its width.
    const int dateWidth = engine::TextStamp::Width(fonts, date, kTextSize);
    engine::TextStamp::Draw(fonts, date, kTextSize, kText, card, card.width - kMargin - dateWidth, baseline);
    return card;
}

std::optional<std::vector<std::byte>> OutfitCard::Make(const SaveContext& outfit,
                                                       const engine::Texture* thumbnail,
                                                       std::string_view date, engine::FontLibrary& fonts,
                                                       std::string& problem) {
    // Packing comes first, so an outfit no code can hold is turned down before any drawing.
    const auto code = OutfitCode::Pack(outfit, problem);
    if (!code) return std::nullopt;
    auto picture = Picture(thumbnail, date, fonts);
    const auto png = platform::EncodePngFast(
        platform::RgbPixels{picture.width, picture.height, std::move(picture.rgb)}, problem);
    if (!png) return std::nullopt;
    return platform::InsertPngChunk(*png, OutfitImport::kCardChunk, *code, problem);
}

}  // namespace vestiqora
