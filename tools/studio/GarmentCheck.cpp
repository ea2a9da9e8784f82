/*
 * Measures catalogue items by comparing pictures of the model with and without each one. Run opens
 * the stage, finds both palms and groups the checked records by type; for each type it takes bare
 * reference pictures, hands the records to Check one by one, then puts the default item back. Both
 * methods change the one outfit on the stage, so the order matters: the model is bare between
 * items of a type and wears its defaults again between types.
 */
#include "studio/GarmentCheck.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "app/styledb/StyleDB.h"
#include "studio/IconStage.h"

namespace vestiqora::studio {
namespace {

constexpr std::string_view kGarments[] = {"shirts", "skirts", "onepiece", "socks", "underwear"};
constexpr std::string_view kUnchecked[] = {"animation", "facial", "eyeball", "bg"};
constexpr glm::vec3 kPalmBackdrop{0.2f, 0.9f, 0.4f};

std::string Percent(double share) { return std::to_string(static_cast<int>(share * 100.0 + 0.5)) + "%"; }

// Turns the share back into a pixel count, which works only for a share taken over the whole
// picture. In a picture of 160 by 160, 2 changed pixels give 2 / 25600, which comes back as 2,
// under the limit of 3.
bool Unchanged(double share, const engine::RgbImage& picture) {
    return share * picture.width * picture.height < GarmentCheck::kNoChangePixels;
}

}  // namespace

bool GarmentCheck::IsGarment(std::string_view type) {
    return std::ranges::find(kGarments, type) != std::end(kGarments);
}

bool GarmentCheck::IsChecked(std::string_view type) {
    if (std::ranges::find(kUnchecked, type) != std::end(kUnchecked)) return false;
    // A colour kind is checked only when it is also a texture kind.
    return !StyleDB::IsColorType(type) || StyleDB::IsTextureType(type);
}

double GarmentCheck::ChangedShare(const engine::RgbImage& a, const engine::RgbImage& b, double middle) {
    if (a.Empty() || a.width != b.width || a.height != b.height) return 1.0;
    const auto span = [middle](int size, int& from, int& to) {
        // Keeps at least one pixel a side, so the division at the end never meets zero. A side of
        // 160 with middle 0.3 gives inner 48, from 56 to 104.
        const int inner = std::max(1, static_cast<int>(size * std::clamp(middle, 0.0, 1.0)));
        from = (size - inner) / 2;
        to = from + inner;
    };
    int x0, x1, y0, y1;
    span(a.width, x0, x1);
    span(a.height, y0, y1);
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Signed vectors, so a darker pixel gives a negative difference instead of wrapping.
            // The largest channel decides: a difference of (16, 0, 0) is no change, (17, 0, 0) is
            // one.
            const glm::ivec3 d = glm::ivec3(a.At(x, y)) - glm::ivec3(b.At(x, y));
            changed += std::max({std::abs(d.r), std::abs(d.g), std::abs(d.b)}) > kChangeLevel;
        }
    return static_cast<double>(changed) / static_cast<double>((x1 - x0) * (y1 - y0));
}

std::set<std::string> GarmentCheck::ReadKnown(const std::filesystem::path& file, std::string& error) {
    std::set<std::string> known;
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the list of known failures " + file.string();
        return known;
    }
    // getline drops only the newline, so the carriage return of a CRLF file is cut here along with
    // trailing spaces. Leading spaces stay, and a # after one does not start a comment.
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line.front() != '#') known.insert(line);
    }
    return known;
}

// The palm from outside the body, so that the skirt and the hip lie behind it.
engine::RgbImage GarmentCheck::Palm(bool left) {
    IconShot shot;
    shot.subject = IconSubject::World;
    shot.centre = palms[left ? 0 : 1];
    shot.height = kPalmShot;
    shot.yaw = left ? 90.0f : -90.0f;
    shot.backdrop = kPalmBackdrop;
    return stage.Shoot(shot);
}

GarmentReport GarmentCheck::Run() {
    GarmentReport report;
    if (report.fatal = stage.Open(); !report.fatal.empty()) return report;
    // Every shot restarts the pose and lets it settle alike, so the palms
    // are where the first settled pose puts them.
    stage.Shoot(IconFraming::ShotFor("shirts"));
    palms[0] = stage.PalmCentre(true);
    palms[1] = stage.PalmCentre(false);
    std::map<std::string, std::vector<IconEntry>, std::less<>> byType;
    // byType sorts its keys, so this keeps the types in the order the catalogue first meets them.
    std::vector<std::string> order;
    for (const IconEntry& entry : IconCatalogue::FromStyleDB()) {
        if (!IsChecked(entry.type)) continue;
        if (!byType.contains(entry.type)) order.push_back(entry.type);
        byType[entry.type].push_back(entry);
    }
    for (const std::string& type : order) {
        // The bare model for the type: its position emptied, whatever the defaults put there.
        // Kinds painted on the body (make-up, underwear) keep showing their
        // default when it comes off: the default is then the bare look, and
        // only the other items of the kind are measured against it.
        const int32_t worn = stage.WornAt(type);
        const engine::RgbImage dressed = stage.Shoot(IconFraming::ShotFor(type));
        if (worn != -1) stage.TakeOffBare({"", type, worn});
        const engine::RgbImage bare = stage.Shoot(IconFraming::ShotFor(type));
        // The default goes unmeasured when taking it off changed under 1% of the shot, which is
        // fewer than 256 pixels of 160 by 160. Check then gets an empty bare picture for it and
        // skips the comparison, but still looks at the palms if it is a garment.
        const int32_t unmeasured = worn != -1 && ChangedShare(dressed, bare) < kDefaultStays ? worn : -1;
        engine::RgbImage barePalms[2];
        if (IsGarment(type)) barePalms[0] = Palm(true), barePalms[1] = Palm(false);
        for (const IconEntry& entry : byType[type])
            Check(entry, entry.id == unmeasured ? engine::RgbImage{} : bare, barePalms, report);
        if (worn != -1) stage.PutOn({"", type, worn});
    }
    return report;
}

void GarmentCheck::Check(const IconEntry& entry, const engine::RgbImage& bare,
                         const engine::RgbImage (&barePalms)[2], GarmentReport& report) {
    const std::string name = entry.type + " " + std::to_string(entry.id);
    // PutOn can fail after the item is already attached and recorded, so it is taken off on this
    // path too. Such an item does not count as checked.
    if (auto problem = stage.PutOn(entry); !problem.empty()) {
        report.failures.push_back(name + ": cannot be put on");
        report.details.push_back(problem);
        stage.TakeOffBare(entry);
        return;
    }
    ++report.checked;
    const double shown =
        bare.Empty() ? 1.0 : ChangedShare(bare, stage.Shoot(IconFraming::ShotFor(entry.type)));
    if (!bare.Empty() && Unchanged(shown, bare)) {
        report.failures.push_back(name + ": no pixel change against the bare model");
        report.details.push_back(std::to_string(static_cast<int>(shown * bare.width * bare.height)) +
                                 " pixels of its shot changed");
    }
    if (IsGarment(entry.type))
        for (bool left : {true, false}) {
            // At 160 pixels the middle is 48 by 48, or 2304 pixels, so 116 changed ones are paint
            // and 115 are not.
            const double painted = ChangedShare(barePalms[left ? 0 : 1], Palm(left), kPalmMiddle);
            if (painted <= kPaintedHand) continue;
            report.failures.push_back(name + ": garment pixels on the " + (left ? "left" : "right") +
                                      " hand");
            report.details.push_back(Percent(painted) + " of the middle of the palm changed");
        }
    stage.TakeOffBare(entry);
}

}  // namespace vestiqora::studio
