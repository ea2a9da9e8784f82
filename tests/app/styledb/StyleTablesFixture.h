// A throw-away content folder holding a small set of style tables, and a clean
// style database around each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/styledb/StyleDB.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"

namespace vestiqora::test {

// gtest builds a new fixture object for each test, so each test gets its own folder. StyleDB is
// reached through static calls and outlives the object, which is why it is unloaded at both ends.
// Nothing is loaded up front: a test writes its tables first, with WriteSmallTables or Write, and
// then calls Load.
class StyleTablesFixture : public ::testing::Test {
protected:
    StyleTablesFixture() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a mutable
        // string and holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "vq-styledb-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        // An ofstream does not create missing folders, so without DB every Write("DB/...") would
        // fail to open its file.
        std::filesystem::create_directories(root / "DB");
        StyleDB::UnloadDB();
    }

    // The string mode is put back to 0 as well as the tables being unloaded, so a mode chosen by
    // one test does not carry over to the next. The error_code overload of remove_all reports file
    // system errors without throwing; an exception leaving a destructor would end the whole test
    // run.
    ~StyleTablesFixture() override {
        StyleDB::UnloadDB();
        StyleDB::SetStringDBMode(0);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Writes root/<resource>.json.
    void Write(std::string_view resource, std::string_view text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before Load runs. Writing the same resource again replaces the earlier file.
        std::ofstream(root / (std::string(resource) + ".json"), std::ios::binary) << text;
    }

    // Lets a test take one table away after WriteSmallTables. Removing a file that does not exist
    // is not an error here.
    void Remove(std::string_view resource) {
        std::filesystem::remove(root / (std::string(resource) + ".json"));
    }

    // One or a few records per table; every item's icon_name is
    // "<table>_<index>" so a test can tell which table a record came from.
    void WriteSmallTables() {
        // File order (3, 1, 2), index order and "order" all differ, and record 2 has no "order",
        // so a test can see which one decides a result.
        Write("DB/hairs", R"([
            {"index": 3, "order": 2, "type": "hair", "icon_name": "hairs_3", "prefab_name": "Hair03"},
            {"index": 1, "order": 1, "type": "hair", "icon_name": "hairs_1", "prefab_name": "Hair01"},
            {"index": 2, "type": "hair", "icon_name": "hairs_2", "prefab_name": "Hair02"}])");
        // Three types share this table, and the optional keys vary: only 158 has tex_name, and 20
        // has offset_y but no prefab_name.
        Write("DB/cloths", R"([
            {"index": 10, "order": 1, "type": "shirts", "icon_name": "cloths_10", "prefab_name": "Shirt10"},
            {"index": 158, "order": 2, "type": "skirts", "icon_name": "cloths_158", "prefab_name": "Skirt158",
             "tex_name": "LowerNaked"},
            {"index": 20, "order": 3, "type": "shoes", "icon_name": "cloths_20", "offset_y": 12.5}])");
        Write("DB/underwear", R"([{"index": 49, "type": "underwear", "icon_name": "underwear_49",
                                   "tex_name": "Underwear49"}])");
        Write("DB/makeup", R"([
            {"index": 8, "order": 1, "type": "lips", "icon_name": "makeup_8", "tex_name": "Lips08",
             "color": "#C04050"},
            {"index": 7, "order": 2, "type": "eyebrow", "icon_name": "makeup_7", "tex_name": "Brow07"}])");
        // Record 6 refers to type neck_kara, index 1, which is the record in DB/attachitem; record
        // 5 carries a negative add_index_1. Keep both sides in step when changing either table.
        Write("DB/accesary", R"([
            {"index": 5, "order": 1, "type": "hat", "icon_name": "accesary_5", "prefab_name": "Hat05",
             "add_type_1": "hair", "add_index_1": -2},
            {"index": 6, "order": 2, "type": "wings", "icon_name": "accesary_6", "prefab_name": "Wings06",
             "add_type_1": "neck_kara", "add_index_1": 1}])");
        Write("DB/background", R"([{"index": 4, "type": "bg", "icon_name": "background_4",
                                    "prefab_name": "Room04"}])");
        Write("DB/expression", R"([
            {"index": 0, "icon_name": "face_0", "eye": -1, "mouth": 2, "mouth_value": 80},
            {"index": 1, "icon_name": "face_1", "eye": 3, "eye_value": 100}])");
        Write("DB/stringset", R"([
            {"index": 37, "string_ko": "모두 벗을까요?", "string_en": "Remove everything?",
             "string_jp": "全部脱ぎますか？"},
            {"index": 5, "string_ko": "", "string_en": "Only in English", "string_jp": "日本語"}])");
        // "hair" appears twice with different images, so a lookup by type shows which row it used.
        Write("DB/category", R"([
            {"type": "hair", "select_img": "Btn_Hair_On", "deselet_img": "Btn_Hair_Off"},
            {"type": "shirts", "select_img": "Btn_Shirts_On", "deselet_img": "Btn_Shirts_Off"},
            {"type": "hair", "select_img": "Second_On", "deselet_img": "Second_Off"}])");
        Write("DB/shop", R"([{"index": 1, "order": 2, "package_index": 3, "type": "ad", "stamp_count": 5,
                              "purchase_code": "pack_3", "always_on_sale": true}])");
        // package_index 3 ties this row to the shop row above, and type1 with index1 points at hat
        // 5 in DB/accesary.
        Write("DB/package", R"([{"package_index": 3, "name": "Summer", "type1": "hat", "index1": 5}])");
        Write("DB/animation", R"([
            {"index": 5, "order": 2, "type": "animation", "icon_name": "animation_5", "prefab_name": "Sit",
             "offset_y": -0.3},
            {"index": 0, "order": 1, "type": "animation", "icon_name": "animation_0", "prefab_name": "Idle"}])");
        Write("DB/color", R"([
            {"index": 20, "order": 2, "type": "cheek_color", "icon_name": "color_20", "color": "#FFAAAA"},
            {"index": 0, "order": 1, "type": "skin", "icon_name": "color_0", "color": "#FFE0D0"}])");
        Write("DB/attachitem", R"([{"index": 1, "type": "neck_kara", "icon_name": "attachitem_1",
                                    "prefab_name": "Collar01"}])");
        Write("DB/sight", R"([{"index": 0, "icon_name": "eye_0", "tiling_x": 1, "tiling_y": 1,
                               "offset_x": 0.25, "offset_y": -0.5}])");
        Write("DB/Palette", R"([
            {"index": 0, "ui_color": "#402010", "hair_color": "#603020", "brow_color": "#301008"},
            {"index": 1, "ui_color": "#F0E0A0", "hair_color": "#FFF0B0", "brow_color": "#A08040"}])");
        Write("DB/camera", R"([
            {"index": 0, "dev_name": "full", "pos_z1": -3.5, "orbiterHeight1_y": 1.1},
            {"index": 1, "dev_name": "face", "pos_z1": -1.2, "modelHeight2_y": -0.4}])");
    }

    // The store exists only for the duration of this call, so tables must be written before it.
    void Load() {
        engine::ResourceStore store(root);
        StyleDB::LoadDB(store);
    }

    // Owned by the fixture: the destructor deletes it with everything inside.
    std::filesystem::path root;
    engine::LogCapture log;
};

}  // namespace vestiqora::test
