// Style database: the one-off load at the title screen, and the linear lookups
// that the dressing screen and the model make for every button and item.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/styledb/StyleDB.h"
#include "engine/runtime/ResourceStore.h"

namespace {

using vestiqora::StyleDB;

// Table sizes of a well-stocked release, records in shuffled display order.
struct ItemTable {
    // Path below the root without its extension, which Write() adds. All records of one table
    // share the single type below.
    const char* resource;
    const char* type;
    int count;
};
// BM_GetItemDB takes its id range from entry 1, the 900 cloths, by position. Reordering this array
// or inserting above that entry changes what the benchmark measures.
constexpr ItemTable kItemTables[] = {
    {"DB/hairs", "hair", 150},         {"DB/cloths", "shirts", 900}, {"DB/underwear", "underwear", 60},
    {"DB/makeup", "lips", 700},        {"DB/accesary", "hat", 500},  {"DB/background", "bg", 60},
    {"DB/animation", "animation", 30}, {"DB/color", "skin", 80},     {"DB/attachitem", "neck_kara", 10},
};
// Both the number of generated strings and the point where BM_GetStringByIndex wraps, so each
// index it asks for has a record.
constexpr int kStrings = 400;

// Writes a full set of JSON tables into a temporary folder for a ResourceStore to load from, and
// deletes the folder when destroyed. Benchmarks reach the one shared instance through Tables().
class GeneratedTables {
public:
    GeneratedTables() {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
        // writable string, and the pattern holds the real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "vq-styledb-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        // An ofstream does not create missing folders, so DB has to exist before the first
        // Write().
        std::filesystem::create_directories(root / "DB");
        // A fixed seed gives the same shuffles on each run, which keeps timings comparable. The
        // tables draw from this one generator in turn, so a changed count also alters the shuffles
        // of the tables after it.
        std::mt19937 random(7);

        for (const auto& table : kItemTables) {
            std::vector<int> orders(table.count);
            // Starts as 0 to count - 1 and is then shuffled, so each order value occurs exactly
            // once. The index stays equal to the position in the file while the order does not,
            // which leaves the sort during loading real work to do.
            for (int i = 0; i < table.count; ++i) orders[i] = i;
            std::shuffle(orders.begin(), orders.end(), random);
            nlohmann::json records = nlohmann::json::array();
            for (int i = 0; i < table.count; ++i)
                records.push_back({{"index", i},
                                   {"order", orders[i]},
                                   {"prefab_name", "Item_" + std::to_string(i)},
                                   {"tex_name", "null"},
                                   {"icon_name", "Icon_" + std::to_string(i)},
                                   {"type", table.type},
                                   {"color", "#FFAA88"},
                                   {"offset_y", 0.0},
                                   {"price", 10},
                                   {"buy_type", 0},
                                   {"add_type_1", ""},
                                   {"add_index_1", -1}});
            Write(table.resource, records);
        }

        nlohmann::json strings = nlohmann::json::array();
        for (int i = 0; i < kStrings; ++i)
            strings.push_back({{"index", i},
                               {"string_ko", "문자열 " + std::to_string(i) + " {0}"},
                               {"string_en", "String " + std::to_string(i) + " {0}"},
                               {"string_jp", "文字列 " + std::to_string(i) + " {0}"}});
        Write("DB/stringset", strings);

        // The lambdas passed to Numbered() leave out "index" because it adds that key itself. Here
        // i % 5 spreads the 30 faces over eye values 0 to 4.
        Write("DB/expression", Numbered(30, [](int i) {
                  return nlohmann::json{{"icon_name", "Face_" + std::to_string(i)},
                                        {"eye", i % 5},
                                        {"eye_value", 100},
                                        {"eyelashes", -1},
                                        {"eyelashes_value", 0},
                                        {"eyebrow", 2},
                                        {"eyebrow_value", 50},
                                        {"mouth", 1},
                                        {"mouth_value", 80},
                                        {"price", 0},
                                        {"buy_type", 0}};
              }));
        Write("DB/sight", Numbered(25, [](int i) {
                  return nlohmann::json{{"icon_name", "Eye_" + std::to_string(i)},
                                        {"tiling_x", 1.0},
                                        {"tiling_y", 1.0},
                                        {"offset_x", 0.1 * i},
                                        {"offset_y", 0.0}};
              }));
        Write("DB/Palette", Numbered(20, [](int) {
                  return nlohmann::json{{"ui_color", "#402010"},      {"hair_color", "#603020"},
                                        {"hair_color2", "#502818"},   {"brow_color", "#301008"},
                                        {"hair_rimColor", "#FFFFFF"}, {"hair_specularColor", "#FFEEDD"}};
              }));
        Write("DB/camera", Numbered(6, [](int) {
                  return nlohmann::json{
                      {"dev_name", "preset"},    {"pos_x1", 0.0},           {"pos_y1", 1.2},
                      {"pos_z1", -3.0},          {"pos_x2", 0.0},           {"pos_y2", 1.0},
                      {"pos_z2", -3.5},          {"orbiterHeight1_y", 1.1}, {"modelHeight1_y", 0.0},
                      {"orbiterHeight2_y", 1.0}, {"modelHeight2_y", -0.2}};
              }));
        // Offer i refers to package i + 1, so the references run from 1 to 25 and match the 25
        // packages written below. Change both counts together.
        Write("DB/shop", Numbered(25, [](int i) {
                  return nlohmann::json{{"order", i},
                                        {"package_index", i + 1},
                                        {"type", "ad"},
                                        {"name_string_index", i},
                                        {"bonus_item_type1", 1},
                                        {"bonus_item_amount1", 50},
                                        {"purchase_code", "offer_" + std::to_string(i)},
                                        {"always_on_sale", true},
                                        {"stamp_count", 3}};
              }));
        // Built by a plain loop because these records are keyed by package_index, and Numbered()
        // would add an "index" key. The item indexes stay below 25, well within the 500 hats and
        // 900 shirts generated above.
        nlohmann::json packages = nlohmann::json::array();
        for (int i = 0; i < 25; ++i)
            packages.push_back({{"package_index", i + 1},
                                {"name", "Pack"},
                                {"type1", "hat"},
                                {"index1", i},
                                {"type2", "shirts"},
                                {"index2", i}});
        Write("DB/package", packages);
        nlohmann::json categories = nlohmann::json::array();
        for (int i = 0; i < 45; ++i)
            categories.push_back(
                {{"type", "type_" + std::to_string(i)}, {"select_img", "On"}, {"deselet_img", "Off"}});
        Write("DB/category", categories);
    }

    ~GeneratedTables() {
        // The overload taking an error code reports a failed removal there instead of throwing,
        // and an exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root;

private:
    // Calls make(i) for each i from 0 to count - 1 and sets "index" afterwards, so a value that
    // make put under that key would be replaced.
    template <class Make>
    static nlohmann::json Numbered(int count, Make make) {
        nlohmann::json records = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            nlohmann::json record = make(i);
            record["index"] = i;
            records.push_back(std::move(record));
        }
        return records;
    }

    void Write(const std::string& resource, const nlohmann::json& records) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before anything loads it.
        std::ofstream(root / (resource + ".json")) << records.dump(1);
    }
};

// The tables are written on the first call and kept until the program exits. The library may call
// a benchmark function several times while it settles the iteration count, and the files are not
// generated again for that. Call this before the timed loop, or the generation is measured too.
const GeneratedTables& Tables() {
    static const GeneratedTables tables;
    return tables;
}

// The first load of a run: files read and parsed, item tables sorted.
void BM_LoadDB(benchmark::State& state) {
    const auto& tables = Tables();
    for (auto _ : state) {
        // A new store on each pass starts without cached texts, so the files are read again. The
        // operating system may still serve them from memory, so this is not the time of a cold
        // disk.
        engine::ResourceStore store(tables.root);
        StyleDB::LoadDB(store);
        benchmark::ClobberMemory();
    }
    // StyleDB is used through static calls, so what is loaded would outlast this function. It is
    // unloaded once, after the loop, which means that from the second pass on LoadDB runs with
    // tables already loaded.
    StyleDB::UnloadDB();
}
BENCHMARK(BM_LoadDB)->Unit(benchmark::kMillisecond);

// Parsing and sorting alone, with the texts already in the store's cache.
void BM_LoadDBCachedText(benchmark::State& state) {
    engine::ResourceStore store(Tables().root);
    // This untimed load fills the cache of a store that outlives the loop, so the timed loads find
    // the texts there.
    StyleDB::LoadDB(store);
    for (auto _ : state) {
        StyleDB::LoadDB(store);
        benchmark::ClobberMemory();
    }
    StyleDB::UnloadDB();
}
BENCHMARK(BM_LoadDBCachedText)->Unit(benchmark::kMillisecond);

// Every id of the largest table, so the linear search averages over its length.
void BM_GetItemDB(benchmark::State& state) {
    engine::ResourceStore store(Tables().root);
    StyleDB::LoadDB(store);
    const int count = kItemTables[1].count;
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StyleDB::GetItemDB(id, "skirts"));
        // Steps through 0 to 899 and wraps back to 0, the same range the records of that table
        // were numbered with. Short runs that cover only part of a lap do not show the average.
        id = (id + 1) % count;
    }
    StyleDB::UnloadDB();
}
BENCHMARK(BM_GetItemDB);

// Looks up each of the 400 indexes in turn, with the string mode set to 1 before timing starts.
void BM_GetStringByIndex(benchmark::State& state) {
    engine::ResourceStore store(Tables().root);
    StyleDB::LoadDB(store);
    StyleDB::SetStringDBMode(1);
    int32_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StyleDB::GetStringByIndex(index));
        index = (index + 1) % kStrings;
    }
    // The mode is set through a static call and would carry over into whatever runs next, so it is
    // put back to 0.
    StyleDB::SetStringDBMode(0);
    StyleDB::UnloadDB();
}
BENCHMARK(BM_GetStringByIndex);

}  // namespace
