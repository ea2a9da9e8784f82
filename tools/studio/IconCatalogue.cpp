/*
 * Gathers one entry per icon name from the loaded style tables and tells which atlas a type's
 * icons are in. FromStyleDB feeds table after table through a Collector, passing over a table that
 * is absent; InAtlas then filters such a list with AtlasFor, keeping its order.
 */
#include "studio/IconCatalogue.h"

#include <algorithm>
#include <set>

#include "app/styledb/ItemTypes.h"
#include "app/styledb/StyleDB.h"

namespace vestiqora::studio {
namespace {

// One type of each item table that has buttons (the collars of DB/attachitem
// have none); GetItemDBList answers with the whole table.
constexpr std::string_view kTableTypes[] = {"hair", "shirts", "underwear", "eyebrow",
                                            "hat",  "bg",     "animation", "skin"};

class Collector {
public:
    void Add(const std::string& iconName, std::string type, int32_t id) {
        // The name alone is the key, so a repeat is dropped even when its type or id differs.
        if (iconName.empty() || !seen.insert(iconName).second) return;
        entries.push_back({iconName, std::move(type), id});
    }
    std::vector<IconEntry> entries;

private:
    std::set<std::string> seen;
};

}  // namespace

std::string_view IconCatalogue::AtlasFor(std::string_view type) {
    const ItemType* known = ItemTypes::Find(type);
    // A type that ItemTypes does not know falls back to kAtlas.
    return known && known->atlas == IconAtlas::iconAtlas2 ? kAtlas2 : kAtlas;
}

std::vector<IconEntry> IconCatalogue::FromStyleDB() {
    Collector icons;
    // The order of kTableTypes decides which record keeps a shared name; expressions and eyeballs
    // come last and lose to them all.
    for (const auto type : kTableTypes)
        if (const auto* table = StyleDB::GetItemDBList(type))
            for (const auto& record : *table) icons.Add(record.icon_name, record.type, record.index);
    if (const auto* expressions = StyleDB::Expressions())
        for (const auto& record : *expressions) icons.Add(record.icon_name, "facial", record.index);
    if (const auto* eyeballs = StyleDB::Eyeballs())
        for (const auto& record : *eyeballs) icons.Add(record.icon_name, "eyeball", record.index);
    return icons.entries;
}

std::vector<IconEntry> IconCatalogue::InAtlas(const std::vector<IconEntry>& entries, std::string_view atlas) {
    std::vector<IconEntry> found;
    std::ranges::copy_if(entries, std::back_inserter(found),
                         [atlas](const IconEntry& entry) { return AtlasFor(entry.type) == atlas; });
    return found;
}

}  // namespace vestiqora::studio
