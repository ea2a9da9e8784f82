// Loading the seventeen tables and the lookups on them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/styledb/StyleDB.h"
#include "app/styledb/StyleTablesFixture.h"

namespace vestiqora {
namespace {

using engine::LogLevel;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Adds one helper to the fixture that writes the table resources, loads them and captures the log.
// StyleDB is queried through static calls, so a test first writes its tables, then calls Load, and
// only then looks anything up.
class StyleDBTest : public test::StyleTablesFixture {
protected:
    // Keeps the list's order, so ElementsAre on the result also checks sorting. A null list gives
    // an empty vector, which turns a table that is not loaded into an ordinary mismatch instead of
    // a crash.
    static std::vector<int32_t> Indices(const std::vector<ItemDB>* list) {
        std::vector<int32_t> out;
        if (list)
            for (const auto& item : *list) out.push_back(item.index);
        return out;
    }
};

TEST_F(StyleDBTest, LoadsEveryTableFromItsResource) {
    WriteSmallTables();
    Load();
    EXPECT_THAT(log.Lines(), IsEmpty());

    EXPECT_EQ(Indices(StyleDB::GetItemDBList("hair")).size(), 3u);
    // The three records are the whole clothes table, not three shirts: the type only selects the
    // table, and the skirt with id 158 is among them.
    EXPECT_EQ(Indices(StyleDB::GetItemDBList("shirts")).size(), 3u);
    EXPECT_THAT(Indices(StyleDB::GetItemDBList("underwear")), ElementsAre(49));
    EXPECT_EQ(Indices(StyleDB::GetItemDBList("lips")).size(), 2u);
    EXPECT_EQ(Indices(StyleDB::GetItemDBList("hat")).size(), 2u);
    EXPECT_THAT(Indices(StyleDB::GetItemDBList("bg")), ElementsAre(4));
    EXPECT_EQ(Indices(StyleDB::GetItemDBList("skin")).size(), 2u);
    EXPECT_EQ(Indices(StyleDB::Animations()).size(), 2u);
    // GetItemDBList has no list for neck_kara, so this table is checked through a lookup by id.
    ASSERT_NE(StyleDB::GetItemDB(1, "neck_kara"), nullptr);
    EXPECT_EQ(StyleDB::GetItemDB(1, "neck_kara")->prefab_name, "Collar01");

    // Lists come back as pointers that are null when nothing is loaded. The fatal ASSERT on the
    // pointer, and then on the size, ends the test before a null pointer or a missing element is
    // used.
    ASSERT_NE(StyleDB::Expressions(), nullptr);
    ASSERT_EQ(StyleDB::Expressions()->size(), 2u);
    EXPECT_EQ(StyleDB::Expressions()->at(0).mouth_value, 80);
    ASSERT_NE(StyleDB::GetStringSet(37), nullptr);
    EXPECT_EQ(StyleDB::GetStringSet(37)->string_en, "Remove everything?");
    ASSERT_NE(StyleDB::GetCategory("shirts"), nullptr);
    EXPECT_EQ(StyleDB::GetCategory("shirts")->deselet_img, "Btn_Shirts_Off");
    ASSERT_NE(StyleDB::ShopItemList(), nullptr);
    ASSERT_EQ(StyleDB::ShopItemList()->size(), 1u);
    EXPECT_TRUE(StyleDB::ShopItemList()->at(0).always_on_sale);
    ASSERT_NE(StyleDB::PackageList(), nullptr);
    ASSERT_EQ(StyleDB::PackageList()->size(), 1u);
    EXPECT_EQ(StyleDB::PackageList()->at(0).index1, 5);
    ASSERT_NE(StyleDB::Eyeballs(), nullptr);
    ASSERT_EQ(StyleDB::Eyeballs()->size(), 1u);
    EXPECT_FLOAT_EQ(StyleDB::Eyeballs()->at(0).offset_y, -0.5f);
    ASSERT_NE(StyleDB::Pallets(), nullptr);
    ASSERT_EQ(StyleDB::Pallets()->size(), 2u);
    EXPECT_EQ(StyleDB::Pallets()->at(1).hair_color, "#FFF0B0");
    ASSERT_EQ(StyleDB::CameraSettings().size(), 2u);
    EXPECT_FLOAT_EQ(StyleDB::CameraSettings()[1].modelHeight2_y, -0.4f);
}

TEST_F(StyleDBTest, SortsItemTablesByOrderWithRecordsLackingOrderFirst) {
    WriteSmallTables();
    struct SortedTable {
        const char* resource;
        const char* type;
    };
    // Each resource is paired with one type whose lookup reaches that table.
    const SortedTable sorted[] = {
        {"DB/hairs", "hair"},   {"DB/cloths", "shirts"}, {"DB/underwear", "underwear"}, {"DB/makeup", "lips"},
        {"DB/accesary", "hat"}, {"DB/background", "bg"}, {"DB/animation", "animation"}, {"DB/color", "skin"}};
    // Replaces each table with the same four records, written in exactly the reverse of the
    // expected order, so a table left unsorted fails. Only the first record has a type; the others
    // must still be listed, because a list is never filtered by type.
    for (const auto& table : sorted)
        Write(table.resource,
              std::string(R"([{"index": 1, "order": 3, "type": ")") + table.type +
                  R"("}, {"index": 2, "order": 1}, {"index": 3}, {"index": 4, "order": -2}])");
    // Not sorted: with a repeated id, the first record in file order answers.
    Write("DB/attachitem", R"([{"index": 1, "order": 5, "prefab_name": "First"},
                               {"index": 1, "order": 0, "prefab_name": "Second"}])");
    // The orders 2 and 1 would swap these two offers if the shop were sorted by them. The checks
    // below expect file order, 1 and then 2.
    Write("DB/shop", R"([{"index": 1, "order": 2}, {"index": 2, "order": 1}])");
    Load();

    for (const auto& table : sorted) {
        SCOPED_TRACE(table.resource);
        // A missing order counts as 0, so the sort keys are 3, 1, 0 and -2 for ids 1 to 4.
        // Ascending, that gives 4, 3, 2, 1: a record without an order comes before the positive
        // ones but after a negative one.
        EXPECT_THAT(Indices(StyleDB::GetItemDBList(table.type)), ElementsAre(4, 3, 2, 1));
    }
    ASSERT_NE(StyleDB::GetItemDB(1, "neck_kara"), nullptr);
    EXPECT_EQ(StyleDB::GetItemDB(1, "neck_kara")->prefab_name, "First");
    ASSERT_NE(StyleDB::ShopItemList(), nullptr);
    ASSERT_EQ(StyleDB::ShopItemList()->size(), 2u);
    EXPECT_EQ(StyleDB::ShopItemList()->at(0).index, 1);
    EXPECT_EQ(StyleDB::ShopItemList()->at(1).index, 2);
}

TEST_F(StyleDBTest, GetItemDBSearchesTheTableOfTheTypeById) {
    WriteSmallTables();
    Load();
    // The icon names in the small tables are built as table name, underscore, id. Comparing them
    // proves which table answered, which a mere non-null result would not, since ids repeat across
    // tables.
    struct Case {
        int32_t id;
        const char* type;
        std::optional<std::string> icon;  // none: no record expected
    };
    const Case cases[] = {
        {3, "hair", "hairs_3"},
        {158, "cloths", "cloths_158"},  // a skirt found through its table's name
        {158, "skirts", "cloths_158"},
        {10, "shoes", "cloths_10"},  // ids are unique per table: the type does not filter
        {49, "underwear", "underwear_49"},
        {8, "makeup", "makeup_8"},
        {7, "eyebrow", "makeup_7"},
        {5, "accesary", "accesary_5"},
        {6, "wings", "accesary_6"},
        {20, "cheek_color", "color_20"},
        {0, "skin", "color_0"},
        {1, "neck_kara", "attachitem_1"},
        {5, "animation", "animation_5"},
        {4, "bg", "background_4"},
        {999, "hair", std::nullopt},
        {1, "shirts", std::nullopt},  // id 1 exists, but in other tables
        {0, "facial", std::nullopt},
        {5, "facial", std::nullopt},  // not looked up in the accessories
        {0, "eyeball", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id));
        const ItemDB* item = StyleDB::GetItemDB(c.id, c.type);
        if (c.icon) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->icon_name, *c.icon);
        } else {
            EXPECT_EQ(item, nullptr);
        }
    }
    // A known type with an id that is not in its table gives null without a log line, and so do
    // the two face types. Only a type that is not known at all is logged.
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(StyleDBTest, GetItemDBWithAnUnknownTypeLogsTheIdAndType) {
    WriteSmallTables();
    Load();
    EXPECT_EQ(StyleDB::GetItemDB(5, "wing"), nullptr);
    // Type names are matched with their case: id 3 exists under "hair", but "Hair" is an unknown
    // type.
    EXPECT_EQ(StyleDB::GetItemDB(3, "Hair"), nullptr);
    EXPECT_EQ(StyleDB::GetItemDB(-1, ""), nullptr);
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("item ID : 5 Type : wing is not exist", "item ID : 3 Type : Hair is not exist",
                            "item ID : -1 Type :  is not exist"));
}

TEST_F(StyleDBTest, GetItemDBListGivesTheWholeTableHoldingAType) {
    WriteSmallTables();
    Load();
    // Maps each table to the types that must return it. Here "facial" gives the accessory list,
    // although GetItemDB finds nothing for that type even with an accessory's id.
    const std::map<std::string, std::vector<const char*>> tables = {
        {"hairs", {"hair"}},
        {"underwear", {"underwear"}},
        {"cloths", {"shirts", "shoes", "onepiece", "skirts", "socks"}},
        {"makeup", {"eyebrow", "mascara", "eyeshadow", "cheek", "lens", "lips", "tatoo", "ear"}},
        {"accesary",
         {"accesary", "hat", "glasses", "earring", "necklace", "left_bracelet", "right_bracelet", "ring",
          "bag", "wings", "faceetc", "facial"}},
        {"color", {"skin", "eyeshadow_color", "cheek_color"}},
        {"animation", {"animation"}},
        {"background", {"bg"}},
    };
    for (const auto& [table, types] : tables) {
        for (const char* type : types) {
            SCOPED_TRACE(type);
            const auto* list = StyleDB::GetItemDBList(type);
            ASSERT_NE(list, nullptr);
            // Without this check an empty list would pass, as the loop below would have nothing to
            // compare.
            ASSERT_FALSE(list->empty());
            for (const auto& item : *list) EXPECT_THAT(item.icon_name, StartsWith(table + "_"));
        }
    }
    EXPECT_THAT(log.Lines(), IsEmpty());

    // Table names other than "accesary", linked-only and face types have no list.
    for (const char* type : {"cloths", "makeup", "neck_kara", "eyeball", "wing", ""}) {
        SCOPED_TRACE(type);
        // Cleared for each type, so that the check below sees exactly the one error this lookup
        // logs.
        log.Clear();
        // GetItemDB does accept "cloths", "makeup" and "neck_kara", so a type that works for a
        // lookup by id may still have no list.
        EXPECT_EQ(StyleDB::GetItemDBList(type), nullptr);
        EXPECT_THAT(log.Texts(LogLevel::Error),
                    ElementsAre("item type : " + std::string(type) + " is not exist"));
    }
}

TEST_F(StyleDBTest, ListsAreNoneBeforeLoadingAndAgainAfterUnload) {
    // Run once before loading and once after unloading, to hold both states to the same answers.
    // The log is cleared first so that only these lookups can add lines to it.
    auto expectNotLoaded = [this] {
        log.Clear();
        EXPECT_EQ(StyleDB::GetItemDBList("hair"), nullptr);
        EXPECT_EQ(StyleDB::GetItemDBList("bg"), nullptr);
        EXPECT_EQ(StyleDB::GetItemDB(3, "hair"), nullptr);
        EXPECT_EQ(StyleDB::GetItemDB(1, "neck_kara"), nullptr);
        EXPECT_EQ(StyleDB::GetStringSet(37), nullptr);
        EXPECT_EQ(StyleDB::Expressions(), nullptr);
        EXPECT_EQ(StyleDB::Eyeballs(), nullptr);
        EXPECT_EQ(StyleDB::Animations(), nullptr);
        EXPECT_EQ(StyleDB::Pallets(), nullptr);
        EXPECT_EQ(StyleDB::ShopItemList(), nullptr);
        EXPECT_EQ(StyleDB::PackageList(), nullptr);
        // The camera presets are not handed out as a pointer, so "not loaded" shows as an empty
        // list instead of null.
        EXPECT_THAT(StyleDB::CameraSettings(), IsEmpty());
        // A known type whose table is not loaded is not a wrong type.
        EXPECT_THAT(log.Lines(), IsEmpty());
    };
    {
        SCOPED_TRACE("before loading");
        // Needs a StyleDB in which no earlier test has left tables loaded.
        expectNotLoaded();
    }
    WriteSmallTables();
    Load();
    // Shows that the tables really were loaded, so the nulls checked afterwards are the work of
    // UnloadDB.
    ASSERT_NE(StyleDB::Pallets(), nullptr);
    StyleDB::UnloadDB();
    {
        SCOPED_TRACE("after UnloadDB");
        expectNotLoaded();
    }
}

TEST_F(StyleDBTest, GetCategoryGivesTheFirstRecordOfTheType) {
    WriteSmallTables();
    Load();
    const CategoryDB* hair = StyleDB::GetCategory("hair");
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->select_img, "Btn_Hair_On");
    EXPECT_THAT(log.Lines(), IsEmpty());

    // Unlike an item id that is not found, a category that is not found is logged as an error,
    // even though "wings" is a valid item type.
    EXPECT_EQ(StyleDB::GetCategory("wings"), nullptr);
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("Get Category DB :wings not found!"));
}

TEST_F(StyleDBTest, GetStringByIndexAnswersInTheCurrentLanguage) {
    WriteSmallTables();
    Load();
    struct Case {
        // 0 is Korean, 1 English and 2 Japanese; other values are wrong locales.
        int32_t mode;
        int32_t index;
        const char* text;
        const char* error;  // nullptr: nothing logged
    };
    const Case cases[] = {
        {0, 37, "모두 벗을까요?", nullptr},
        {1, 37, "Remove everything?", nullptr},
        {2, 37, "全部脱ぎますか？", nullptr},
        {0, 5, "", nullptr},  // an empty Korean text is the answer: no other language stands in
        {3, 37, "", "GetString By Index with wrong locale index : 3"},
        {-1, 37, "", "GetString By Index with wrong locale index : -1"},
        {1, 999, "", "GetString By Index with wrong index : 999"},
        {7, 999, "", "GetString By Index with wrong index : 999"},  // the index is checked first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", index " + std::to_string(c.index));
        log.Clear();
        // The mode persists between calls, so each case sets its own. Setting does not check the
        // range: 3, -1 and 7 read back unchanged, and a wrong mode is only reported once a text is
        // asked for.
        StyleDB::SetStringDBMode(c.mode);
        EXPECT_EQ(StyleDB::StringDBMode(), c.mode);
        EXPECT_EQ(StyleDB::GetStringByIndex(c.index), c.text);
        // A wrong index, a wrong mode and a text that is really empty all return "", so the log is
        // what tells them apart.
        if (c.error)
            EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre(c.error));
        else
            EXPECT_THAT(log.Lines(), IsEmpty());
    }
}

// Both questions are answered from the type name alone, so this test needs neither the fixture nor
// loaded tables.
TEST(StyleDBTypes, TextureAndColourTypes) {
    struct Case {
        const char* type;
        bool texture;
        bool colour;
    };
    // "lips" is the one type here that is both. A table name such as "makeup" or a different case
    // such as "Lips" counts as neither.
    const Case cases[] = {
        {"eyebrow", true, false},
        {"mascara", true, false},
        {"eyeshadow", true, false},
        {"cheek", true, false},
        {"lens", true, false},
        {"tatoo", true, false},
        {"ear", true, false},
        {"underwear", true, false},
        {"lips", true, true},
        {"skin", false, true},
        {"eyeshadow_color", false, true},
        {"cheek_color", false, true},
        {"hair", false, false},
        {"shirts", false, false},
        {"hat", false, false},
        {"facial", false, false},
        {"eyeball", false, false},
        {"bg", false, false},
        {"animation", false, false},
        {"neck_kara", false, false},
        {"makeup", false, false},
        {"Lips", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(StyleDB::IsTextureType(c.type), c.texture);
        EXPECT_EQ(StyleDB::IsColorType(c.type), c.colour);
    }
}

// One way to damage a table, with a matcher for the single error it must log. A matcher rather
// than a plain string lets the JSON cases pin only the start and end of the message and leave the
// parser's own wording between them open.
struct BrokenTable {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters and
    // digits.
    const char* name;
    const char* resource;
    std::optional<std::string> text;  // none: the resource is missing
    ::testing::Matcher<std::string> error;
};

// GoogleTest finds this overload through the type's namespace and prints the name for a parameter
// instead of its raw bytes.
void PrintTo(const BrokenTable& table, std::ostream* os) { *os << table.name; }

class StyleDBBrokenTableTest : public StyleDBTest, public ::testing::WithParamInterface<BrokenTable> {
protected:
    // Record counts of a few tables across the load order, to show that the
    // broken one is empty and the others loaded.
    static std::map<std::string, std::function<size_t()>> Sizes() {
        // Functions instead of numbers, so that the same entries can be measured after each of the
        // two loads. They dereference the lists unchecked and may only be called while tables are
        // loaded; this also requires a broken table to be an empty list, not a null one.
        return {
            {"DB/hairs", [] { return StyleDB::GetItemDBList("hair")->size(); }},
            {"DB/cloths", [] { return StyleDB::GetItemDBList("shirts")->size(); }},
            {"DB/sight", [] { return StyleDB::Eyeballs()->size(); }},
            {"DB/Palette", [] { return StyleDB::Pallets()->size(); }},
            {"DB/camera", [] { return StyleDB::CameraSettings().size(); }},
        };
    }
};

TEST_P(StyleDBBrokenTableTest, LeavesThatTableEmptyAndLoadsTheOthers) {
    const BrokenTable& broken = GetParam();
    WriteSmallTables();
    engine::ResourceStore store(root);
    // A first load of the intact tables records the sizes to expect, so the test does not depend
    // on how many records the small tables hold.
    StyleDB::LoadDB(store);
    std::map<std::string, size_t> expected;
    for (const auto& [resource, size] : Sizes()) expected[resource] = size();
    // Unloads and clears the log so that the second load starts afresh and only its own messages
    // are checked.
    StyleDB::UnloadDB();
    log.Clear();

    // Tests whether there is a text, not whether it is empty: the EmptyText case writes an empty
    // resource, and only a case with no text removes it.
    if (broken.text)
        Write(broken.resource, *broken.text);
    else
        Remove(broken.resource);
    Load();

    // Exactly one error is allowed, so a fault must be reported once and must not make other
    // tables complain.
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre(broken.error));
    EXPECT_THAT(log.Texts(LogLevel::Warning), IsEmpty());
    for (const auto& [resource, size] : Sizes()) {
        SCOPED_TRACE(resource);
        // A broken resource has to be one of the keys of Sizes, or nothing here would check that
        // its table is empty.
        EXPECT_EQ(size(), resource == broken.resource ? 0u : expected[resource]);
    }
}

// In NotJson, column 14 is the closing brace after the trailing comma. 1e400 is beyond what a
// double can hold, about 1.8e308. NestedTooDeep opens 1 + 100 = 101 arrays and closes 101, so it
// is well formed and fails only on the limit of 64 levels. In ArrayOfNonObjects the record at
// position 0 is valid, yet the whole table is dropped, and only the first wrong element, position
// 1, is reported.
INSTANTIATE_TEST_SUITE_P(
    Tables, StyleDBBrokenTableTest,
    ::testing::Values(
        BrokenTable{"Missing", "DB/hairs", std::nullopt,
                    ::testing::Eq("DB/hairs: resource not found; the table is left empty")},
        BrokenTable{"MissingWithCapitalName", "DB/Palette", std::nullopt,
                    ::testing::Eq("DB/Palette: resource not found; the table is left empty")},
        BrokenTable{"NotJson", "DB/hairs", R"([{"index": 1,}])",
                    AllOf(StartsWith("DB/hairs: not valid JSON (parse error at line 1, column 14"),
                          EndsWith("); the table is left empty"))},
        BrokenTable{"EmptyText", "DB/cloths", "",
                    AllOf(StartsWith("DB/cloths: not valid JSON (parse error at line 1, column 1"),
                          EndsWith("); the table is left empty"))},
        BrokenTable{"NotAnArray", "DB/camera", R"({"index": 0})",
                    ::testing::Eq("DB/camera: expected a JSON array of records, found an object; "
                                  "the table is left empty")},
        BrokenTable{"NumberOutOfRange", "DB/hairs", R"([{"index": 1e400}])",
                    ::testing::Eq("DB/hairs: not valid JSON (number overflow parsing '1e400'); "
                                  "the table is left empty")},
        BrokenTable{"OrderOutOfRange", "DB/Palette", R"([{"index": 1, "order": -1e400}])",
                    ::testing::Eq("DB/Palette: not valid JSON (number overflow parsing '-1e400'); "
                                  "the table is left empty")},
        BrokenTable{"NestedTooDeep", "DB/sight", "[" + std::string(100, '[') + std::string(101, ']'),
                    ::testing::Eq("DB/sight: not valid JSON (nesting deeper than 64 levels); "
                                  "the table is left empty")},
        BrokenTable{
            "ArrayOfNonObjects", "DB/sight", R"([{"index": 0}, 3, "x"])",
            ::testing::Eq("DB/sight[1]: expected an object, found an integer; the table is left empty")}),
    [](const ::testing::TestParamInfo<BrokenTable>& param) { return std::string(param.param.name); });

// Besides its static tables, StyleDB is a component whose two fields tie an object to an item. A
// new one names no item: id -1 and an empty type.
TEST(StyleDBComponent, TagsAnItemButtonAndCopiesWithIt) {
    StyleDB tag;
    EXPECT_EQ(tag.itemIndex, -1);
    EXPECT_EQ(tag.itemType, "");

    // Both values differ from the defaults, so a Clone that merely made a new component would
    // fail.
    tag.itemIndex = 158;
    tag.itemType = "skirts";
    const std::unique_ptr<engine::Component> copy = tag.Clone();
    // Clone returns the base type; the cast succeeds only if the copy really is a StyleDB. The
    // pointer is borrowed, and copy stays the owner.
    const auto* copiedTag = dynamic_cast<const StyleDB*>(copy.get());
    ASSERT_NE(copiedTag, nullptr);
    EXPECT_EQ(copiedTag->itemIndex, 158);
    EXPECT_EQ(copiedTag->itemType, "skirts");
}

}  // namespace
}  // namespace vestiqora
