// A reward-shop offer (table "DB/shop"). The shop orders offers itself, so this
// table keeps its file order.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "app/styledb/DBField.h"

namespace vestiqora {

struct ShopItemDB {
    int32_t index = 0;
    int32_t order = 0;
    int32_t package_index = 0;  // Package::package_index granted; -1 for none
    std::string develop_name;
    std::string banner_name;  // texture under "Banner/"
    std::string type;         // "ad": paid for with rewarded videos
    int32_t name_string_index = 0;
    int32_t desc_string_index = 0;
    int32_t bonus_item_type1 = 0;  // 1: coins
    int32_t bonus_item_amount1 = 0;
    std::string purchase_code;  // how the account records the offer as obtained
    bool always_on_sale = false;
    int32_t stamp_count = 0;  // rewarded videos the offer needs

    bool operator==(const ShopItemDB&) const = default;

    static constexpr auto Fields() {
        return std::tuple{
            DBField{"index", &ShopItemDB::index},
            DBField{"order", &ShopItemDB::order},
            DBField{"package_index", &ShopItemDB::package_index},
            DBField{"develop_name", &ShopItemDB::develop_name},
            DBField{"banner_name", &ShopItemDB::banner_name},
            DBField{"type", &ShopItemDB::type},
            DBField{"name_string_index", &ShopItemDB::name_string_index},
            DBField{"desc_string_index", &ShopItemDB::desc_string_index},
            DBField{"bonus_item_type1", &ShopItemDB::bonus_item_type1},
            DBField{"bonus_item_amount1", &ShopItemDB::bonus_item_amount1},
            DBField{"purchase_code", &ShopItemDB::purchase_code},
            DBField{"always_on_sale", &ShopItemDB::always_on_sale},
            DBField{"stamp_count", &ShopItemDB::stamp_count},
        };
    }
};

}  // namespace vestiqora
