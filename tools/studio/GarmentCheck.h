// Checks the catalogue on the model against the bare model, picture by
// picture: an item that changes no pixel of its icon's shot does not show at
// all, and a garment that changes the middle of a palm paints the hands.
// Failures already known (a list the content's authors keep) are reported
// but do not fail the check; a known failure that passes fails it, so that
// the list only ever shrinks.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RgbImage.h"
#include "studio/IconCatalogue.h"
#include "studio/IconFraming.h"

namespace vestiqora::studio {

class IconStage;

struct GarmentReport {
    std::string fatal;                  // why nothing was checked; empty otherwise
    std::vector<std::string> failures;  // "socks 254: no pixel change against the bare model"
    std::vector<std::string> details;   // the measure behind each failure, in the same order
    int checked = 0;
};

class GarmentCheck {
public:
    static constexpr int kPictureSize = 160;
    // A pixel has changed when one of its channels moved by more than this.
    static constexpr int kChangeLevel = 16;
    // Fewer changed pixels than this in a shot is no change: every shot
    // starts the pose afresh, so the same model draws the same pixels, and a
    // mole of a few pixels still counts.
    static constexpr int kNoChangePixels = 3;
    // A default whose taking off changes less than this share of its shot
    // stays painted on the body: it is the bare look of its kind.
    static constexpr double kDefaultStays = 0.01;
    // More changed pixels than this share of the middle of a palm is paint.
    static constexpr double kPaintedHand = 0.05;
    // The palm shots: this many metres across, the share of the picture
    // around its middle that is counted (inside the hand from the side).
    static constexpr float kPalmShot = 0.12f;
    static constexpr double kPalmMiddle = 0.3;

    explicit GarmentCheck(IconStage& stage) : stage(stage) {}

    // Clothes, underwear and socks: what must never reach the hands.
    static bool IsGarment(std::string_view type);
    // Kinds checked for a visible change: everything put on the model
    // except poses, expressions, eyeballs, plain colours and backgrounds.
    static bool IsChecked(std::string_view type);
    // The share of pixels inside the middle part (0 to 1 of each side,
    // centred) that differ between two pictures of one size.
    static double ChangedShare(const engine::RgbImage& a, const engine::RgbImage& b, double middle = 1.0);
    // The failures a list file names, one a line as the check prints them;
    // blank lines and lines starting with # are skipped.
    static std::set<std::string> ReadKnown(const std::filesystem::path& file, std::string& error);

    GarmentReport Run();

private:
    engine::RgbImage Palm(bool left);
    // bare: the look without the item; empty when the item is the bare look itself.
    void Check(const IconEntry& entry, const engine::RgbImage& bare, const engine::RgbImage (&barePalms)[2],
               GarmentReport& report);

    IconStage& stage;
    glm::vec3 palms[2]{};  // left, right
};

}  // namespace vestiqora::studio
