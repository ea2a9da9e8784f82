// Holds the app's item-type table against the content tool's copy in
// tools/content/make_tables.py (which authors the tables and names the
// resources), and checks what the table itself promises.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/styledb/ItemTypes.h"

namespace {

using vestiqora::ItemKind;
using vestiqora::ItemType;
using vestiqora::ItemTypes;

// One row of the tool's table. An absent kind or folder means that the tool wrote None there.
struct ToolType {
    std::string table;
    std::optional<std::string> kind;
    std::optional<std::string> folder;
};

std::string ToolSource() {
    // VQ_SOURCE_DIR has to be a string literal, as it is joined to the path at compile time. If
    // the file cannot be opened the result is an empty string, which the tests notice by the
    // number of rows they get.
    std::ifstream in(VQ_SOURCE_DIR "/tools/content/make_tables.py");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a top-level Python dict literal "NAME = { ... }".
std::string DictBlock(const std::string& source, const std::string& name) {
    // The line break in front ties the name to the start of a line, so neither an indented use nor
    // a longer name ending the same way is taken for the dict.
    const auto begin = source.find("\n" + name + " = {");
    if (begin == std::string::npos) return {};
    // The first closing brace at the start of a line ends the dict; indented ones are passed over.
    // Without one, the block runs to the end of the source.
    const auto end = source.find("\n}", begin);
    return source.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Takes None or a quoted string, the two forms the row pattern lets through, and removes the
// quotes: "Item/Hat" in quotes becomes Item/Hat.
std::optional<std::string> PythonString(const std::string& token) {
    if (token == "None") return std::nullopt;
    return token.substr(1, token.size() - 2);
}

// TYPES rows: "type": ("Prefix", "table", KIND, "folder" or None).
std::map<std::string, ToolType> ToolTypes(const std::string& source) {
    static const std::map<std::string, std::optional<std::string>> kKinds{
        {"OBJECT", "object"},
        {"TEXTURE", "texture"},
        {"COLOUR", "colour"},
        {"POSE", "pose"},
        {"TEXTURE_AND_COLOUR", "texture+colour"},
        {"None", std::nullopt}};
    // The groups are type, table, kind and folder; the prefix is matched but not kept. A row of
    // another shape is skipped silently, and the tests then find its type missing from the tool's
    // side.
    static const std::regex row(R"re("(\w+)":\s*\(\s*"\w+",\s*"(\w+)",\s*(\w+),\s*("[^"]*"|None)\s*\))re");
    std::map<std::string, ToolType> types;
    // Has to be a named variable, because the iterator keeps pointing into it.
    const std::string block = DictBlock(source, "TYPES");
    for (std::sregex_iterator it(block.begin(), block.end(), row), end; it != end; ++it) {
        const auto kind = kKinds.find((*it)[3]);
        // A kind missing from the map becomes "unknown" and its name, so the comparison fails with
        // a readable text instead of passing as None.
        types[(*it)[1]] = {(*it)[2], kind == kKinds.end() ? "unknown " + (*it)[3].str() : kind->second,
                           PythonString((*it)[4])};
    }
    return types;
}

// MAIN_CATEGORIES rows: "key": ["type", ...].
std::map<std::string, std::vector<std::string>> ToolMainCategories(const std::string& source) {
    static const std::regex row(R"re("(\w+)":\s*\[([^\]]*)\])re");
    static const std::regex item(R"re("(\w+)")re");
    std::map<std::string, std::vector<std::string>> categories;
    const std::string block = DictBlock(source, "MAIN_CATEGORIES");
    for (std::sregex_iterator it(block.begin(), block.end(), row), end; it != end; ++it) {
        // Copied to a string of its own, which the inner iterator walks through for the quoted
        // names.
        const std::string list = (*it)[2];
        auto& types = categories[(*it)[1]];
        for (std::sregex_iterator t(list.begin(), list.end(), item); t != end; ++t) types.push_back((*t)[1]);
    }
    return categories;
}

// Gives the words used in kKinds above. Expressions and eyeballs have no word in the tool, so they
// match its None. There is no default label, which lets the compiler warn when a new kind is not
// handled.
std::optional<std::string> ToolKindOf(ItemKind kind) {
    switch (kind) {
        case ItemKind::Object:
            return "object";
        case ItemKind::Texture:
            return "texture";
        case ItemKind::Colour:
            return "colour";
        case ItemKind::TextureAndColour:
            return "texture+colour";
        case ItemKind::Pose:
            return "pose";
        case ItemKind::Expression:
        case ItemKind::Eyeball:
            break;
    }
    return std::nullopt;
}

bool LoadsAResource(ItemKind kind) { return kind == ItemKind::Object || ItemTypes::IsTexture(kind); }

TEST(ItemTypes, AgreeWithTheContentToolOnTableKindAndFolder) {
    const auto tool = ToolTypes(ToolSource());
    ASSERT_GE(tool.size(), 20u) << "the content tool's TYPES table was not found or not understood";
    for (const auto& [type, expected] : tool) {
        const ItemType* row = ItemTypes::Find(type);
        // ASSERT, because the row is dereferenced right after.
        ASSERT_NE(row, nullptr) << type;
        EXPECT_EQ(ItemTypes::TableName(row->table), expected.table) << type;
        EXPECT_EQ(ToolKindOf(row->kind), expected.kind) << type;
        // The tool names no folder for kinds that never load a resource.
        if (LoadsAResource(row->kind))
            EXPECT_EQ(std::optional("Item/" + std::string(row->folder)), expected.folder) << type;
        else
            EXPECT_EQ(expected.folder, std::nullopt) << type;
    }
    // The app also knows types that no content uses; no button lists them.
    for (const auto& row : ItemTypes::All())
        if (!tool.contains(std::string(row.type))) {
            // This also catches a tool row that the pattern failed to read: its type would look
            // unknown to the tool while still having a main category.
            EXPECT_EQ(row.mainCategory, "") << row.type;
        }
}

TEST(ItemTypes, MainCategoriesListTheToolsSubCategoriesInButtonOrder) {
    const auto tool = ToolMainCategories(ToolSource());
    ASSERT_EQ(tool.size(), 6u) << "the content tool's MAIN_CATEGORIES table was not found or not understood";
    std::size_t listed = 0;
    for (const auto& [key, types] : tool) {
        // The vectors are compared in order, so the same types in another button order fail too.
        EXPECT_EQ(ItemTypes::InMainCategory(key), types) << key;
        listed += types.size();
    }
    // The loop above asks only for the tool's categories, so a row with some other category would
    // go unseen. Counting finds it: 31 rows with a category against 30 listed types would fail.
    std::size_t withCategory = 0;
    for (const auto& row : ItemTypes::All()) withCategory += row.mainCategory.empty() ? 0 : 1;
    EXPECT_EQ(withCategory, listed) << "a row names a main category the tool does not have";
    // Rows without a category store an empty name, yet asking for the empty name must not return
    // them.
    EXPECT_TRUE(ItemTypes::InMainCategory("").empty());
    EXPECT_TRUE(ItemTypes::InMainCategory("nothing").empty());
}

// Every kind that loads a resource has a folder, except the types without
// content, whose records are looked for directly under "Item/".
TEST(ItemTypes, EveryResourceKindWithContentHasAFolder) {
    // A type counts as having content when it has a main category.
    for (const auto& row : ItemTypes::All())
        if (LoadsAResource(row.kind) && !row.mainCategory.empty()) {
            EXPECT_NE(row.folder, "") << row.type;
        }
}

}  // namespace
