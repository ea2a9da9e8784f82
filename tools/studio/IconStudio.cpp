/*
 * Builds the two icon atlases one after the other: each style table entry becomes one cell, a flat
 * swatch for colour-only types and otherwise a photograph of the dressed model, and each atlas is
 * packed and written before the next is begun. One stage serves the whole run, so each photograph
 * has to take its item off again before the next entry. A failed icon becomes a placeholder cell
 * and a record in the report; only a stage that does not open or an atlas that cannot be written
 * ends the run.
 */
#include "studio/IconStudio.h"

#include "app/model/HtmlColor.h"
#include "app/styledb/StyleDB.h"
#include "engine/runtime/Logger.h"
#include "engine/ui/Font.h"
#include "studio/AtlasFile.h"
#include "studio/AtlasPacker.h"
#include "studio/CellPainter.h"
#include "studio/IconFraming.h"
#include "studio/IconStage.h"

namespace vestiqora::studio {
namespace {

constexpr std::string_view kPlaceholderFont = "font/NanumGothic";
// The item buttons' rounded frame, in icon pixels: its rim runs 1.5 pixels
// inside the icon's square with corners of 22 (the frame's 30 at the
// button's 170 for the icon's 128).
constexpr float kFrameInset = 1.5f;
constexpr float kFrameRadius = 22.0f;

// Colour items have no model or texture: their icon is their colour.
bool IsSwatch(std::string_view type) { return StyleDB::IsColorType(type) && !StyleDB::IsTextureType(type); }

}  // namespace

IconReport IconStudio::Run(const std::filesystem::path& uiFolder) {
    IconReport report;
    // Opening comes first because it loads the tables that FromStyleDB reads next.
    if (report.fatal = stage.Open(); !report.fatal.empty()) return report;
    const auto entries = IconCatalogue::FromStyleDB();
    for (const auto atlasName : {IconCatalogue::kAtlas, IconCatalogue::kAtlas2}) {
        std::vector<std::string> names;
        std::vector<platform::ImageData> cells;
        // Names and cells grow together, one of each per entry, so index i means the same icon in
        // both; Pack is given only the names, and Compose only the layout and the cells.
        for (const IconEntry& entry : IconCatalogue::InAtlas(entries, atlasName)) {
            names.push_back(entry.iconName);
            cells.push_back(Paint(entry, report));
            CellPainter::RoundCorners(cells.back(), kFrameInset, kFrameRadius);
        }
        const AtlasLayout layout = AtlasPacker::Pack(names);
        if (auto failure = AtlasFile::Write(uiFolder, atlasName, layout, AtlasPacker::Compose(layout, cells));
            !failure.empty()) {
            report.fatal = failure;
            return report;
        }
        report.written.push_back(std::string(atlasName) + ".png " + std::to_string(layout.width) + "x" +
                                 std::to_string(layout.height) + ", " + std::to_string(names.size()) +
                                 " icons");
    }
    return report;
}

platform::ImageData IconStudio::Paint(const IconEntry& entry, IconReport& report) {
    if (!IsSwatch(entry.type)) return Photograph(entry, report);
    const ItemDB* record = StyleDB::GetItemDB(entry.id, entry.type);
    const auto color = record ? ParseHtmlColor(record->color) : std::nullopt;
    // A missing record ends here too, since color is then nullopt just as it is for text that does
    // not parse.
    if (!color) return Placeholder(entry, "its colour does not parse", report);
    ++report.renderedByType[entry.type];
    return CellPainter::Swatch(AtlasPacker::kCellSize, IconFraming::ShotFor(entry.type).backdrop,
                               glm::vec3(*color));
}

platform::ImageData IconStudio::Photograph(const IconEntry& entry, IconReport& report) {
    if (auto problem = stage.PutOn(entry); !problem.empty()) {
        // Whatever half came on goes, so the next icon starts from the defaults.
        stage.TakeOff(entry);
        return Placeholder(entry, std::move(problem), report);
    }
    const auto picture = stage.Shoot(IconFraming::ShotFor(entry.type));
    stage.TakeOff(entry);
    // Checked after TakeOff, so an empty picture also leaves the stage without the item.
    if (picture.Empty()) return Placeholder(entry, "nothing was drawn", report);
    ++report.renderedByType[entry.type];
    return CellPainter::Reduce(picture, AtlasPacker::kCellSize);
}

platform::ImageData IconStudio::Placeholder(const IconEntry& entry, std::string problem, IconReport& report) {
    // Logged before the text is moved into the report, after which problem can no longer be relied
    // on.
    engine::Logger::LogError("Icon " + entry.iconName + " (id " + std::to_string(entry.id) + ", type " +
                             entry.type + "): " + problem);
    ++report.missingByType[entry.type];
    report.failures.push_back({entry, std::move(problem)});
    const auto font = stage.Resources().Load<engine::Font>(kPlaceholderFont);
    return CellPainter::Placeholder(AtlasPacker::kCellSize, CellPainter::Initials(entry.iconName),
                                    font.get());
}

}  // namespace vestiqora::studio
