/*
 * Photographs the catalogue's items, and the items linked to them, into captioned sheets saved as
 * PNG files. Run opens the stage, has Pages group the records by type, turns each record into a
 * cell and lets Write pack and save them; close-ups of some kinds and every pose in several
 * outfits follow. All cells share one stage, where each item is put on, shot and taken off again,
 * so they must be made one after another. A failed item is noted in the report and the run goes
 * on, while a stage that does not open or a sheet that cannot be written ends it.
 */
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

// Pages keep the order in which their types first turn up. The type is copied into a new page
// before the record is moved from.
void Add(std::vector<ContactPage>& pages, ContactRecord record) {
    auto page = std::ranges::find(pages, record.entry.type, &ContactPage::type);
    if (page == pages.end()) page = pages.insert(pages.end(), ContactPage{record.entry.type, {}});
    page->records.push_back(std::move(record));
}

}  // namespace

std::vector<ContactPage> ContactSheet::Pages() {
    std::vector<ContactPage> pages;
    // These pointers lead into the style tables, which must stay loaded until the names have been
    // copied into pages below.
    std::vector<const ItemDB*> linked;
    for (const IconEntry& entry : IconCatalogue::FromStyleDB()) {
        Add(pages, {entry, StemOf(entry)});
        const ItemDB* record = StyleDB::GetItemDB(entry.id, entry.type);
        // Linked items are reached through the records that bring them, as the app reaches them.
        const ItemDB* link = record && record->add_index_1 >= 0
                                 ? StyleDB::GetItemDB(record->add_index_1, record->add_type_1)
                                 : nullptr;
        // Compares addresses, so an item that several records bring is listed once.
        if (link && std::ranges::find(linked, link) == linked.end()) linked.push_back(link);
    }
    // They were gathered in the order of the records that bring them, so they are put into their
    // own table order before being added. They are captioned with the prefab name instead of the
    // icon name.
    std::ranges::sort(linked, {}, &ItemDB::order);
    for (const ItemDB* record : linked)
        Add(pages, {{record->icon_name, record->type, record->index}, record->prefab_name});
    return pages;
}

// A third is added to both sides, so a 128-pixel picture gets a 170-pixel cell with 42 rows for
// the caption.
int ContactSheet::CellSide(int cellSize) { return cellSize + cellSize / 3; }

std::vector<std::string> ContactSheet::CloseUpKinds() {
    return {"eyebrow", "mascara", "eyeshadow", "lens", "cheek", "lips", "tatoo"};
}

// Starts from the facial shot and replaces only its centre and height, so a change to that shot's
// subject or angle carries over to the close-ups.
IconShot ContactSheet::CloseUpShot() {
    IconShot shot = IconFraming::ShotFor("facial");
    shot.centre = {0.0f, 0.06f, 0.06f};
    shot.height = 0.3f;
    return shot;
}

// Items go on in the order listed here and come off in reverse. Type and id are what failure
// messages use to name an item.
std::vector<ContactOutfit> ContactSheet::Outfits() {
    using E = IconEntry;
    return {
        {"School",
         {E{"", "hair", 32}, E{"", "shirts", 102}, E{"", "skirts", 150}, E{"", "socks", 252},
          E{"", "shoes", 301}, E{"", "necklace", 405}}},
        {"Party",
         {E{"", "hair", 36}, E{"", "onepiece", 203}, E{"", "shoes", 304}, E{"", "earring", 303},
          E{"", "left_bracelet", 502}}},
        {"Street",
         {E{"", "hair", 33}, E{"", "shirts", 110}, E{"", "skirts", 157}, E{"", "socks", 255},
          E{"", "shoes", 305}, E{"", "hat", 101}, E{"", "glasses", 202}}},
        {"Cosy",
         {E{"", "hair", 38}, E{"", "shirts", 108}, E{"", "skirts", 153}, E{"", "socks", 254},
          E{"", "shoes", 309}, E{"", "hat", 103}}},
    };
}

// Names and cells must run in parallel, since the cells are placed by index. Only the picture is
// saved, without a JSON description. On false the reason is in report.fatal, and Run stops with
// the sheets written so far.
bool ContactSheet::Write(const std::filesystem::path& outDir, const std::string& file,
                         const std::vector<std::string>& names, const std::vector<platform::ImageData>& cells,
                         ContactReport& report) {
    const AtlasLayout layout = AtlasPacker::Pack(names, CellSide(cellSize));
    if (auto failure = AtlasFile::WritePng(outDir / file, AtlasPacker::Compose(layout, cells));
        !failure.empty()) {
        report.fatal = failure;
        return false;
    }
    report.written.push_back(file + " " + std::to_string(layout.width) + "x" + std::to_string(layout.height) +
                             ", " + std::to_string(names.size()) + " records");
    return true;
}

ContactReport ContactSheet::Run(const std::filesystem::path& outDir) {
    ContactReport report;
    if (report.fatal = stage.Open(); !report.fatal.empty()) return report;
    std::filesystem::create_directories(outDir);
    const auto pages = Pages();
    for (const ContactPage& page : pages) {
        std::vector<std::string> names;
        std::vector<platform::ImageData> cells;
        for (const ContactRecord& record : page.records) {
            names.push_back(record.name);
            cells.push_back(Cell(record, report));
        }
        if (!Write(outDir, page.type + ".png", names, cells, report)) return report;
    }
    for (const std::string& kind : CloseUpKinds()) {
        const auto page = std::ranges::find(pages, kind, &ContactPage::type);
        // A kind without any record has no page, so it gets no close-up sheet.
        if (page == pages.end()) continue;
        std::vector<std::string> names;
        std::vector<platform::ImageData> cells;
        for (const ContactRecord& record : page->records) {
            names.push_back(record.name);
            cells.push_back(Cell(record, CloseUpShot(), report));
        }
        if (!Write(outDir, "closeup-" + kind + ".png", names, cells, report)) return report;
    }
    const auto poses = std::ranges::find(pages, std::string("animation"), &ContactPage::type);
    if (poses == pages.end()) return report;
    // One sheet for each pose with one cell for each outfit; the four outfits pack into a grid of
    // two by two.
    for (const ContactRecord& pose : poses->records) {
        std::vector<std::string> names;
        std::vector<platform::ImageData> cells;
        for (const ContactOutfit& outfit : Outfits()) {
            names.push_back(outfit.name);
            cells.push_back(OutfitCell(outfit, pose, report));
        }
        if (!Write(outDir, "pose-" + pose.name + ".png", names, cells, report)) return report;
    }
    return report;
}

platform::ImageData ContactSheet::Cell(const ContactRecord& record, ContactReport& report) {
    return Cell(record, IconFraming::ShotFor(record.entry.type), report);
}

platform::ImageData ContactSheet::Cell(const ContactRecord& record, const IconShot& shot,
                                       ContactReport& report) {
    std::string problem;
    platform::ImageData picture = Photograph(record, shot, problem);
    const auto font = stage.Resources().Load<engine::Font>(kCaptionFont);
    // Photograph hands back an empty picture along with a problem, so a placeholder takes its
    // place. The record keeps its cell and caption, and the sheet stays in step with its names.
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
platform::ImageData ContactSheet::Photograph(const ContactRecord& record, const IconShot& shot,
                                             std::string& problem) {
    // Created before PutOn, so that it can hear errors from putting on, shooting and taking off.
    engine::LogCapture log;
    problem = stage.PutOn(record.entry);
    engine::RgbImage picture;
    if (problem.empty()) picture = stage.Shoot(shot);
    // Runs after a failed PutOn too, so that nothing half fitted is left for the next cell.
    stage.TakeOff(record.entry);
    // The first cause wins: PutOn's own message, then the first logged error, and last an empty
    // picture.
    if (const auto errors = log.Texts(engine::LogLevel::Error); problem.empty() && !errors.empty())
        problem = errors.front();
    if (problem.empty() && picture.Empty()) problem = "nothing was drawn";
    return problem.empty() ? CellPainter::Reduce(picture, cellSize) : platform::ImageData{};
}

// The outfit in the pose, the whole model; everything comes off again after,
// in reverse, so that each item's position gets its default back.
platform::ImageData ContactSheet::OutfitCell(const ContactOutfit& outfit, const ContactRecord& pose,
                                             ContactReport& report) {
    engine::LogCapture log;
    std::string problem;
    // Every item is tried even after one fails, but only the first failure is kept as the problem.
    for (const IconEntry& item : outfit.items)
        if (auto failure = stage.PutOn(item); !failure.empty() && problem.empty())
            problem = item.type + " " + std::to_string(item.id) + ": " + failure;
    // Carries the pose's entry, so Cell puts the pose on over the dressed model, and the caption
    // names both outfit and pose.
    ContactRecord shown{pose.entry, outfit.name + " " + pose.name};
    platform::ImageData cell = Cell(shown, IconFraming::ShotFor(pose.entry.type), report);
    for (auto item = outfit.items.rbegin(); item != outfit.items.rend(); ++item) stage.TakeOff(*item);
    // Read after everything is off, so errors logged while undressing count as well.
    if (const auto errors = log.Texts(engine::LogLevel::Error); problem.empty() && !errors.empty())
        problem = errors.front();
    // The cell is returned as it was drawn; a problem with the outfit is only logged and reported.
    if (!problem.empty()) {
        engine::Logger::LogError("Contact sheet outfit " + outfit.name + ": " + problem);
        report.failures.push_back({pose.entry, "outfit " + outfit.name + ": " + problem});
    }
    return cell;
}

}  // namespace vestiqora::studio
