// An item of the dressing tables (hairs, cloths, underwear, makeup, accesary,
// background, animation, color, attachitem).
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "app/styledb/DBField.h"

namespace vestiqora {

struct ItemDB {
    int32_t index = 0;  // unique within its table; the id kept in save files
    int32_t order = 0;  // display order; item tables are sorted by it at load
    std::string prefab_name;
    std::string tex_name;
    std::string icon_name;
    std::string type;
    std::string color;
    float offset_y = 0.0f;
    int32_t price = 0;
    int32_t buy_type = 0;
    std::string add_type_1;
    // >= 0 links the item (add_type_1, add_index_1); -2 hides what is worn at
    // add_type_1's position; any other negative value means no link.
    int32_t add_index_1 = 0;

    bool operator==(const ItemDB&) const = default;

    static constexpr auto Fields() {
        return std::tuple{
            DBField{"index", &ItemDB::index},
            DBField{"order", &ItemDB::order},
            DBField{"prefab_name", &ItemDB::prefab_name},
            DBField{"tex_name", &ItemDB::tex_name},
            DBField{"icon_name", &ItemDB::icon_name},
            DBField{"type", &ItemDB::type},
            DBField{"color", &ItemDB::color},
            DBField{"offset_y", &ItemDB::offset_y},
            DBField{"price", &ItemDB::price},
            DBField{"buy_type", &ItemDB::buy_type},
            DBField{"add_type_1", &ItemDB::add_type_1},
            DBField{"add_index_1", &ItemDB::add_index_1},
        };
    }
};

}  // namespace vestiqora
