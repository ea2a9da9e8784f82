// The icons the dressing screen shows: one per icon_name of the loaded style
// tables, with the record it belongs to and the atlas it is looked up in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vestiqora::studio {

struct IconEntry {
    std::string iconName;
    std::string type;  // the record's item type; "facial" for expressions, "eyeball" for eyeballs
    int32_t id = 0;
};

class IconCatalogue {
public:
    static constexpr std::string_view kAtlas = "iconAtlas";
    static constexpr std::string_view kAtlas2 = "iconAtlas2";

    // The dressing screen's rule for where an item type's icons live.
    static std::string_view AtlasFor(std::string_view type);

    // Every record with an icon in the tables StyleDB has loaded, in display
    // order; a name met again keeps its first record.
    static std::vector<IconEntry> FromStyleDB();
    // The entries whose icons live in that atlas, in order.
    static std::vector<IconEntry> InAtlas(const std::vector<IconEntry>& entries, std::string_view atlas);
};

}  // namespace vestiqora::studio
