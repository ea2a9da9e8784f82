#include "studio/ContactSheet.h"

#include <algorithm>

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

constexpr std::string_view kCaptionFont = "font/NanumGothic";
constexpr std::string_view kIconPrefix = "Icon_";

std::string StemOf(const IconEntry& entry) {
    std::string_view name = entry.iconName;
    if (name.starts_with(kIconPrefix)) name.remove_prefix(kIconPrefix.size());
    return std::string(name);
}

void Add(std::vector<ContactPage>& pages, ContactRecord record) {
    auto page = std::ranges::find(pages, record.entry.type, &ContactPage::type);
    if (page == pages.end()) page = pages.insert(pages.end(), ContactPage{record.entry.type, {}});
    page->records.push_back(std::move(record));
}

}  // namespace

std::vector<ContactPage> ContactSheet::Pages() {
    std::vector<ContactPage> pages;
    std::vector<const ItemDB*> linked;
    for (const IconEntry& entry : IconCatalogue::FromStyleDB()) {
        Add(pages, {entry, StemOf(entry)});
        const ItemDB* record = StyleDB::GetItemDB(entry.id, entry.type);
        // Linked items are reached through the records that bring them, as the app reaches them.
        const ItemDB* link = record && record->add_index_1 >= 0
                                 ? StyleDB::GetItemDB(record->add_index_1, record->add_type_1)
                                 : nullptr;
        if (link && std::ranges::find(linked, link) == linked.end()) linked.push_back(link);
    }
    std::ranges::sort(linked, {}, &ItemDB::order);
    for (const ItemDB* record : linked)
        Add(pages, {{record->icon_name, record->type, record->index}, record->prefab_name});
    return pages;
}

int ContactSheet::CellSide(int cellSize) { return cellSize + cellSize / 3; }

ContactReport ContactSheet::Run(const std::filesystem::path& outDir) {
    ContactReport report;
    if (report.fatal = stage.Open(); !report.fatal.empty()) return report;
    std::filesystem::create_directories(outDir);
    const int side = CellSide(cellSize);
    for (const ContactPage& page : Pages()) {
        std::vector<std::string> names;
        std::vector<platform::ImageData> cells;
        for (const ContactRecord& record : page.records) {
            names.push_back(record.name);
            cells.push_back(Cell(record, report));
        }
        const AtlasLayout layout = AtlasPacker::Pack(names, side);
        const std::string file = page.type + ".png";
        if (auto failure = AtlasFile::WritePng(outDir / file, AtlasPacker::Compose(layout, cells));
            !failure.empty()) {
            report.fatal = failure;
            return report;
        }
        report.written.push_back(file + " " + std::to_string(layout.width) + "x" +
                                 std::to_string(layout.height) + ", " + std::to_string(names.size()) +
                                 " records");
    }
    return report;
}

platform::ImageData ContactSheet::Cell(const ContactRecord& record, ContactReport& report) {
    std::string problem;
    platform::ImageData picture = Photograph(record, problem);
    const auto font = stage.Resources().Load<engine::Font>(kCaptionFont);
    if (!problem.empty()) {
        engine::Logger::LogError("Contact sheet " + record.name + " (id " + std::to_string(record.entry.id) +
                                 ", type " + record.entry.type + "): " + problem);
        report.failures.push_back({record.entry, problem});
        picture = CellPainter::Placeholder(cellSize, CellPainter::Initials(record.name), font.get());
    }
    return CellPainter::Captioned(picture, CellSide(cellSize),
                                  {"#" + std::to_string(record.entry.id), record.name}, font.get());
}

// Whatever the model logs as an error while the item is on counts against it,
// as well as what PutOn reports.
platform::ImageData ContactSheet::Photograph(const ContactRecord& record, std::string& problem) {
    engine::LogCapture log;
    problem = stage.PutOn(record.entry);
    engine::RgbImage picture;
    if (problem.empty()) picture = stage.Shoot(IconFraming::ShotFor(record.entry.type));
    stage.TakeOff(record.entry);
    if (const auto errors = log.Texts(engine::LogLevel::Error); problem.empty() && !errors.empty())
        problem = errors.front();
    if (problem.empty() && picture.Empty()) problem = "nothing was drawn";
    return problem.empty() ? CellPainter::Reduce(picture, cellSize) : platform::ImageData{};
}

}  // namespace vestiqora::studio
