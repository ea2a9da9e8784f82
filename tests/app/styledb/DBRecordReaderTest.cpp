// Reading table text into records: member names, value types, column lists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/styledb/CameraDB.h"
#include "app/styledb/CategoryDB.h"
#include "app/styledb/DBRecordReader.h"
#include "app/styledb/ExpressionDB.h"
#include "app/styledb/EyeballDB.h"
#include "app/styledb/ItemDB.h"
#include "app/styledb/Package.h"
#include "app/styledb/PaletteDB.h"
#include "app/styledb/ShopItemDB.h"
#include "app/styledb/StringSetDB.h"
#include "engine/runtime/Logger.h"

namespace vestiqora {

// Readable failure output for any record: "index=3 order=1 ...".
template <DBRecord Record>
void PrintTo(const Record& record, std::ostream* os) {
    // Fields() gives a tuple of columns, each with a name and a member pointer. The fold prints
    // them in list order, so a record type needs no printing code of its own. gtest finds PrintTo
    // through the record's namespace, so it has to stay in vestiqora and outside the unnamed
    // namespace below.
    std::apply(
        [&](const auto&... field) {
            ((*os << field.name << '=' << ::testing::PrintToString(record.*field.member) << ' '), ...);
        },
        Record::Fields());
}

namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The record type picks the columns, while resource is the name that warnings start with, as in
// "DB/shop[1].index".
template <DBRecord Record>
std::vector<Record> Read(std::string_view resource, const std::string& text) {
    return DBRecordReader::ReadTable<Record>(resource, &text);
}

// Every member written under its documented name with a non-default value
// must come back in the right field; a column missing from a record's list,
// misspelt, or pointing at the wrong member shows up as a difference.
template <DBRecord Record>
void ExpectReadsEveryColumn(const std::string& object, const Record& expected) {
    // Has to exist before the read, or warnings from it would be missed.
    LogCapture log;
    // A table is an array of objects, so the single object is wrapped in brackets.
    const auto records = Read<Record>("DB/test", "[" + object + "]");
    // ASSERT, because the next line indexes the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], expected);
    // Complements the comparison: an unknown column name is skipped silently and shows only as a
    // differing field, while a value of the wrong type shows up here as a warning.
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(DBRecordReader, ReadsEveryColumnOfEveryRecordType) {
    {
        // All record types go through one helper, so its line number alone would not say which one
        // failed. The trace adds the name, and the braces end it before the next type starts.
        SCOPED_TRACE("ItemDB");
        // The numbers all differ from one another, and so do the strings, so two columns pointing
        // at each other's members cannot cancel out. The negative index checks that the sign
        // survives.
        ExpectReadsEveryColumn<ItemDB>(
            R"({"index": 158, "order": 4, "prefab_name": "Skirt158", "tex_name": "LowerNaked",
                "icon_name": "Icon158", "type": "skirts", "color": "#FF8800", "offset_y": 1.5, "price": 30,
                "buy_type": 2, "add_type_1": "socks", "add_index_1": -2})",
            ItemDB{.index = 158,
                   .order = 4,
                   .prefab_name = "Skirt158",
                   .tex_name = "LowerNaked",
                   .icon_name = "Icon158",
                   .type = "skirts",
                   .color = "#FF8800",
                   .offset_y = 1.5f,
                   .price = 30,
                   .buy_type = 2,
                   .add_type_1 = "socks",
                   .add_index_1 = -2});
    }
    {
        SCOPED_TRACE("ExpressionDB");
        // The values run from 1 to 11 in column order, so a swapped pair such as eye and eye_value
        // shows at once.
        ExpectReadsEveryColumn<ExpressionDB>(
            R"({"index": 1, "icon_name": "Face1", "eye": 2, "eye_value": 3, "eyelashes": 4,
                "eyelashes_value": 5, "eyebrow": 6, "eyebrow_value": 7, "mouth": 8, "mouth_value": 9,
                "price": 10, "buy_type": 11})",
            ExpressionDB{.index = 1,
                         .icon_name = "Face1",
                         .eye = 2,
                         .eye_value = 3,
                         .eyelashes = 4,
                         .eyelashes_value = 5,
                         .eyebrow = 6,
                         .eyebrow_value = 7,
                         .mouth = 8,
                         .mouth_value = 9,
                         .price = 10,
                         .buy_type = 11});
    }
    {
        SCOPED_TRACE("EyeballDB");
        // The fractions are sums of powers of two, so they are exact in a float and can be
        // compared with plain equality.
        ExpectReadsEveryColumn<EyeballDB>(
            R"({"index": 2, "icon_name": "Eye2", "tiling_x": 1.25, "tiling_y": 0.75, "offset_x": -0.5,
                "offset_y": 0.125})",
            EyeballDB{.index = 2,
                      .icon_name = "Eye2",
                      .tiling_x = 1.25f,
                      .tiling_y = 0.75f,
                      .offset_x = -0.5f,
                      .offset_y = 0.125f});
    }
    {
        SCOPED_TRACE("PaletteDB");
        // Two of the names mix underscores with capitals. They are written as the tables have
        // them, although the reader would also accept another case.
        ExpectReadsEveryColumn<PaletteDB>(
            R"({"index": 3, "ui_color": "#111", "hair_color": "#222", "hair_color2": "#333",
                "brow_color": "#444", "hair_rimColor": "#555", "hair_specularColor": "#666"})",
            PaletteDB{.index = 3,
                      .ui_color = "#111",
                      .hair_color = "#222",
                      .hair_color2 = "#333",
                      .brow_color = "#444",
                      .hair_rimColor = "#555",
                      .hair_specularColor = "#666"});
    }
    {
        SCOPED_TRACE("CameraDB");
        // Positions and heights count up from 1 to 10, so any two of them exchanged would differ
        // from the expected record.
        ExpectReadsEveryColumn<CameraDB>(
            R"({"index": 1, "dev_name": "face", "pos_x1": 1, "pos_y1": 2, "pos_z1": 3, "pos_x2": 4,
                "pos_y2": 5, "pos_z2": 6, "orbiterHeight1_y": 7, "modelHeight1_y": 8, "orbiterHeight2_y": 9,
                "modelHeight2_y": 10})",
            CameraDB{.index = 1,
                     .dev_name = "face",
                     .pos_x1 = 1,
                     .pos_y1 = 2,
                     .pos_z1 = 3,
                     .pos_x2 = 4,
                     .pos_y2 = 5,
                     .pos_z2 = 6,
                     .orbiterHeight1_y = 7,
                     .modelHeight1_y = 8,
                     .orbiterHeight2_y = 9,
                     .modelHeight2_y = 10});
    }
    {
        SCOPED_TRACE("CategoryDB");
        // The name deselet_img is spelt this way in the column and in the member. Changing the
        // spelling on one side only would leave the field at its default without a warning.
        ExpectReadsEveryColumn<CategoryDB>(
            R"({"type": "hair", "select_img": "On", "deselet_img": "Off"})",
            CategoryDB{.type = "hair", .select_img = "On", .deselet_img = "Off"});
    }
    {
        SCOPED_TRACE("StringSetDB");
        // Korean and Japanese text has to come through unchanged, and the {0} placeholder stays as
        // it is: reading a table does not format its strings.
        ExpectReadsEveryColumn<StringSetDB>(
            R"({"index": 37, "string_ko": "확인", "string_en": "OK {0}", "string_jp": "確認"})",
            StringSetDB{.index = 37, .string_ko = "확인", .string_en = "OK {0}", .string_jp = "確認"});
    }
    {
        SCOPED_TRACE("ShopItemDB");
        // The sale flag is true because false is its default and would pass even if the column
        // were never read.
        ExpectReadsEveryColumn<ShopItemDB>(
            R"({"index": 1, "order": 2, "package_index": 3, "develop_name": "dev", "banner_name": "Banner1",
                "type": "ad", "name_string_index": 4, "desc_string_index": 5, "bonus_item_type1": 1,
                "bonus_item_amount1": 100, "purchase_code": "code1", "always_on_sale": true, "stamp_count": 6})",
            ShopItemDB{.index = 1,
                       .order = 2,
                       .package_index = 3,
                       .develop_name = "dev",
                       .banner_name = "Banner1",
                       .type = "ad",
                       .name_string_index = 4,
                       .desc_string_index = 5,
                       .bonus_item_type1 = 1,
                       .bonus_item_amount1 = 100,
                       .purchase_code = "code1",
                       .always_on_sale = true,
                       .stamp_count = 6});
    }
    {
        SCOPED_TRACE("Package");
        // The six types and six indices are separate columns, not lists, so each has its own value
        // to catch a wrong number at the end of a name.
        ExpectReadsEveryColumn<Package>(
            R"({"package_index": 7, "name": "Summer", "type1": "hat", "type2": "bag", "type3": "ring",
                "type4": "shirts", "type5": "skirts", "type6": "shoes", "index1": 1, "index2": 2, "index3": 3,
                "index4": 4, "index5": 5, "index6": 6})",
            Package{.package_index = 7,
                    .name = "Summer",
                    .type1 = "hat",
                    .type2 = "bag",
                    .type3 = "ring",
                    .type4 = "shirts",
                    .type5 = "skirts",
                    .type6 = "shoes",
                    .index1 = 1,
                    .index2 = 2,
                    .index3 = 3,
                    .index4 = 4,
                    .index5 = 5,
                    .index6 = 6});
    }
}

TEST(DBRecordReader, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    LogCapture log;
    // The unknown "comment" member holds an object with an array inside, so the reader has to skip
    // a whole nested value and not just a single token. "order_old" must not be taken for "order".
    const auto records =
        Read<ItemDB>("DB/hairs", R"([{"index": 4, "comment": {"any": ["thing"]}, "order_old": 9}, {}])");
    ASSERT_EQ(records.size(), 2u);
    ItemDB onlyIndex;
    onlyIndex.index = 4;
    EXPECT_EQ(records[0], onlyIndex);
    // An object without members still makes a record, with every field at its default; it is not
    // dropped from the table.
    EXPECT_EQ(records[1], ItemDB{});
    // Unknown and missing members are both normal, so neither may log anything.
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(DBRecordReader, MatchesMemberNamesExactlyFirstThenIgnoringCase) {
    struct Case {
        const char* object;
        int32_t index;
    };
    // The last row has one name longer than "index" and one shorter. Neither matches, since only
    // case may differ, so the index keeps its default of 0.
    const Case cases[] = {
        {R"({"Index": 7})", 7},
        {R"({"INDEX": 7})", 7},
        {R"({"Index": 1, "index": 2})", 2},  // exact wins even when it comes later
        {R"({"index": 2, "Index": 1})", 2},
        {R"({"INDEX": 1, "Index": 2})", 1},  // no exact match: first in file order
        {R"({"indexes": 7, "Inde": 8})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        // A new capture for each case keeps a line logged by one from failing the next.
        LogCapture log;
        const auto records = Read<ItemDB>("DB/hairs", std::string("[") + c.object + "]");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].index, c.index);
        EXPECT_THAT(log.Lines(), IsEmpty());
    }

    // Ignoring case works for names with underscores and digits too, and for string columns as
    // well as integer ones.
    const auto records = Read<ItemDB>("DB/hairs", R"([{"Prefab_Name": "Hair01", "ADD_INDEX_1": -2}])");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].prefab_name, "Hair01");
    EXPECT_EQ(records[0].add_index_1, -2);
}

TEST(DBRecordReader, ValueOfAnotherTypeKeepsTheDefaultAndWarnsWithItsPlace) {
    LogCapture log;
    // The first record is good and only there so that the bad one has place 1, which shows that
    // warnings count records from 0. In the second, each member but name_string_index and
    // stamp_count has a value its column cannot take.
    const auto records = Read<ShopItemDB>("DB/shop", R"([
        {"index": 1},
        {"index": "7", "order": 1.5, "package_index": 3000000000, "develop_name": 5, "banner_name": null,
         "Type": ["ad"], "name_string_index": -3, "always_on_sale": 1, "stamp_count": 4}])");

    ASSERT_EQ(records.size(), 2u);
    // The good members of the same record are still read.
    ShopItemDB goodMembersOnly;
    // Negative numbers are ordinary integers to the reader, so -3 is kept.
    goodMembersOnly.name_string_index = -3;
    goodMembersOnly.stamp_count = 4;
    // Comparing the whole record also shows that each refused column was left at its default and
    // not half converted.
    EXPECT_EQ(records[1], goodMembersOnly);
    const std::string keep = "; the field keeps its default";
    // ElementsAre checks the order as well as the text. A warning gives the member name as the
    // file spells it, hence "Type" with a capital. A null counts as a wrong value and not as a
    // missing member, 3000000000 is past the int32 limit of 2147483647, and 1 does not pass for
    // true.
    EXPECT_THAT(
        log.Texts(LogLevel::Warning),
        ElementsAre("DB/shop[1].index: expected an integer, found a string" + keep,
                    "DB/shop[1].order: expected an integer, found a real number" + keep,
                    "DB/shop[1].package_index: expected an integer, found an integer out of range" + keep,
                    "DB/shop[1].develop_name: expected a string, found an integer" + keep,
                    "DB/shop[1].banner_name: expected a string, found null" + keep,
                    "DB/shop[1].Type: expected a string, found an array" + keep,
                    "DB/shop[1].always_on_sale: expected true or false, found an integer" + keep));
    // A bad value costs one field, not the table, so it is no more than a warning.
    EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
}

TEST(DBRecordReader, RealFieldsTakeAnyNumberAndIntegerFieldsTheWholeInt32Range) {
    LogCapture log;
    // The first record shows that a whole number is fine for a real field, while the string "1"
    // and the boolean true are not converted. The second tries the edges: a float ends near
    // 3.403e38, so 3.4e38 fits, and -3.5e38 and 1e300 do not, though a double holds both.
    const auto eyeballs =
        Read<EyeballDB>("DB/sight", R"([{"tiling_x": 2, "tiling_y": "1", "offset_x": -0.25, "offset_y": true},
                        {"tiling_x": 1e300, "tiling_y": -3.5e38, "offset_x": 3.4e38}])");
    ASSERT_EQ(eyeballs.size(), 2u);
    EXPECT_FLOAT_EQ(eyeballs[0].tiling_x, 2.0f);
    EXPECT_FLOAT_EQ(eyeballs[0].tiling_y, 0.0f);
    EXPECT_FLOAT_EQ(eyeballs[0].offset_x, -0.25f);
    EXPECT_FLOAT_EQ(eyeballs[0].offset_y, 0.0f);
    // Reals beyond a float's range keep the default rather than becoming infinite.
    EXPECT_FLOAT_EQ(eyeballs[1].tiling_x, 0.0f);
    EXPECT_FLOAT_EQ(eyeballs[1].tiling_y, 0.0f);
    EXPECT_FLOAT_EQ(eyeballs[1].offset_x, 3.4e38f);

    // Both ends of the int32 range are read, and one step past either end is refused instead of
    // wrapping round to the other sign.
    const auto expressions = Read<ExpressionDB>(
        "DB/expression",
        R"([{"eye": -2147483648, "eye_value": 2147483647, "mouth": 2147483648, "mouth_value": -2147483649}])");
    ASSERT_EQ(expressions.size(), 1u);
    // Written as a difference because 2147483648 does not fit an int, so the minus sign would be
    // applied to a wider number.
    EXPECT_EQ(expressions[0].eye, -2147483647 - 1);
    EXPECT_EQ(expressions[0].eye_value, 2147483647);
    EXPECT_EQ(expressions[0].mouth, 0);
    EXPECT_EQ(expressions[0].mouth_value, 0);

    const std::string keep = "; the field keeps its default";
    // One capture spans both reads, so the eyeball warnings come first. Real columns ask for "a
    // number" and integer columns for "an integer"; the two accept different values.
    EXPECT_THAT(
        log.Texts(LogLevel::Warning),
        ElementsAre(
            "DB/sight[0].tiling_y: expected a number, found a string" + keep,
            "DB/sight[0].offset_y: expected a number, found a boolean" + keep,
            "DB/sight[1].tiling_x: expected a number, found a number out of range" + keep,
            "DB/sight[1].tiling_y: expected a number, found a number out of range" + keep,
            "DB/expression[0].mouth: expected an integer, found an integer out of range" + keep,
            "DB/expression[0].mouth_value: expected an integer, found an integer out of range" + keep));
}

TEST(DBRecordReader, EmptyArrayIsAnEmptyTableWithoutComplaint) {
    LogCapture log;
    // White space inside and around the brackets, and a line end after them, are accepted.
    EXPECT_THAT(Read<ItemDB>("DB/hairs", " [ ] \n"), IsEmpty());
    EXPECT_THAT(log.Lines(), IsEmpty());
}

}  // namespace
}  // namespace vestiqora
