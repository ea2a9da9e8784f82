// The contact sheets: one page per sub-category that together hold every
// record of the shipped tables once (collars included, reached through the
// tops that link them), and the command line that asks for them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/styledb/ItemTypes.h"
#include "app/styledb/StyleDB.h"
#include "engine/runtime/ResourceStore.h"
#include "studio/ContactSheet.h"
#include "studio/StudioOptions.h"

namespace {

using vestiqora::studio::ContactSheet;
using vestiqora::studio::ParseStudioOptions;

// Compares the contact sheets with the shipped tables, read here straight from their JSON so that
// a record lost by StyleDB or by the pages shows up. Further tests cover the command line and the
// extra pages, close-ups and outfits. StyleDB is shared static state, so the tests that use it
// unload it before loading and again when done.
const std::filesystem::path kContent = VQ_CONTENT_DIR;

using Record = std::pair<std::string, int>;  // type, id

// Every record of the table files, read from the files themselves.
std::set<Record> TableRecords() {
    std::set<Record> records;
    // Records in these tables name their own type. A missing file makes the parse throw, so it
    // fails the test instead of quietly shrinking the expected set.
    for (const char* table : {"hairs", "cloths", "underwear", "makeup", "accesary", "background", "animation",
                              "color", "attachitem"}) {
        std::ifstream in(kContent / "DB" / (std::string(table) + ".json"));
        for (const auto& record : nlohmann::json::parse(in))
            records.insert({record.at("type").get<std::string>(), record.at("index").get<int>()});
    }
    // These two tables get their type from here: a record of expression counts as facial, one of
    // sight as eyeball.
    for (const auto& [table, type] : {std::pair{"expression", "facial"}, std::pair{"sight", "eyeball"}}) {
        std::ifstream in(kContent / "DB" / (std::string(table) + ".json"));
        for (const auto& record : nlohmann::json::parse(in))
            records.insert({type, record.at("index").get<int>()});
    }
    return records;
}

TEST(ContactSheet, PagesHoldEveryRecordOfTheTablesOnceOnThePageOfItsType) {
    engine::ResourceStore store(kContent);
    // Clears whatever an earlier test in the same process may have left loaded.
    vestiqora::StyleDB::UnloadDB();
    vestiqora::StyleDB::LoadDB(store);
    const auto pages = ContactSheet::Pages();
    // The pages are examined after this, so the test relies on them not needing the loaded
    // database.
    vestiqora::StyleDB::UnloadDB();

    std::set<std::string> types;
    std::set<Record> shown;
    for (const auto& page : pages) {
        EXPECT_TRUE(types.insert(page.type).second) << page.type << " has two pages";
        for (const auto& record : page.records) {
            EXPECT_EQ(record.entry.type, page.type) << record.name;
            EXPECT_FALSE(record.name.empty()) << page.type << " " << record.entry.id << " has no caption";
            // A repeat has to be caught at insertion, because the set comparison below would hide
            // it.
            EXPECT_TRUE(shown.insert({record.entry.type, record.entry.id}).second)
                << record.name << " (" << page.type << " " << record.entry.id << ") is shown twice";
        }
    }
    // Equality works both ways: it fails for a table record without a place on a page and for a
    // shown record that is in no table.
    EXPECT_EQ(shown, TableRecords());
    EXPECT_TRUE(types.contains("neck_kara")) << "collars are only worn through links but still get a page";
}

TEST(StudioOptions, ContactSheetNeedsAFolderAndTakesAPositiveCellSize) {
    // The size and outDir of a row are compared only when ok is true. The rows expect 256 when no
    // size is given, let options stand before or after the folder, and refuse a number with
    // trailing text such as 96px.
    struct Case {
        std::vector<const char*> args;
        bool ok;
        int size;
        const char* outDir;
    } const cases[] = {
        {{"contact-sheet", "out"}, true, 256, "out"},
        {{"contact-sheet", "out", "--size", "96"}, true, 96, "out"},
        {{"contact-sheet", "--size", "96", "out", "--content", "c"}, true, 96, "out"},
        {{"contact-sheet"}, false, 0, ""},
        {{"contact-sheet", "out", "--size"}, false, 0, ""},
        {{"contact-sheet", "out", "--size", "0"}, false, 0, ""},
        {{"contact-sheet", "out", "--size", "96px"}, false, 0, ""},
        {{"contact-sheet", "out", "extra"}, false, 0, ""},
        {{"icons", "out"}, false, 0, ""},
    };
    for (const auto& c : cases) {
        // The parser takes arguments as main gets them, so the program name goes first.
        std::vector<const char*> argv{"vestiqora-studio"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        const auto options = ParseStudioOptions(static_cast<int>(argv.size()), argv.data(), "content", error);
        ASSERT_EQ(options.has_value(), c.ok) << c.args.size() << " arguments, error " << error;
        if (!options) {
            // A refusal has to come with a message for the user.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options->command, "contact-sheet");
        EXPECT_EQ(options->cellSize, c.size);
        EXPECT_EQ(options->outDir, c.outDir);
    }
}

// The extra pages: every make-up kind again on the whole face, and full
// outfits whose items are all in the tables, each kind once an outfit.
TEST(ContactSheetExtras, CloseUpsCoverEveryMakeUpKindAndOutfitsHoldKnownItemsOfDistinctKinds) {
    engine::ResourceStore store(kContent);
    vestiqora::StyleDB::UnloadDB();
    vestiqora::StyleDB::LoadDB(store);
    std::set<std::string> makeUp;
    // A page counts when its type is known, belongs to the makeup category and is a texture type;
    // the expected kinds thus come from the tables, not from a list kept here.
    for (const auto& page : ContactSheet::Pages())
        if (const auto* type = vestiqora::ItemTypes::Find(page.type);
            type && type->mainCategory == "makeup" && vestiqora::StyleDB::IsTextureType(page.type))
            makeUp.insert(page.type);
    const auto kinds = ContactSheet::CloseUpKinds();
    // Compared as sets, so the order of the kinds does not matter.
    EXPECT_EQ(std::set<std::string>(kinds.begin(), kinds.end()), makeUp);
    // The close-up holds the brows (0.13 above the head joint) and the mouth (0.023).
    const auto shot = ContactSheet::CloseUpShot();
    // The shot spans half its height either side of the centre: a centre at 0.08 with height 0.2
    // would reach from -0.02 to 0.18 and pass both checks.
    EXPECT_GT(shot.centre.y + shot.height / 2, 0.13f);
    EXPECT_LT(shot.centre.y - shot.height / 2, 0.023f);
    const auto outfits = ContactSheet::Outfits();
    EXPECT_GE(outfits.size(), 3u);
    for (const auto& outfit : outfits) {
        // Starts empty for each outfit, so two outfits may share a kind but one outfit may not
        // repeat it.
        std::set<std::string> types;
        for (const auto& item : outfit.items) {
            EXPECT_NE(vestiqora::StyleDB::GetItemDB(item.id, item.type), nullptr)
                << outfit.name << ": " << item.type << " " << item.id;
            EXPECT_TRUE(types.insert(item.type).second) << outfit.name << " wears two " << item.type;
        }
    }
    // Comes last here because the item lookups above need the tables loaded.
    vestiqora::StyleDB::UnloadDB();
}

}  // namespace
