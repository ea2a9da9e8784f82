// The look of one sub-category button (table "DB/category"): UI-atlas sprite
// names for its two states.
#pragma once

#include <string>
#include <tuple>

#include "app/styledb/DBField.h"

namespace vestiqora {

struct CategoryDB {
    std::string type;
    std::string select_img;
    std::string deselet_img;

    bool operator==(const CategoryDB&) const = default;

    static constexpr auto Fields() {
        return std::tuple{
            DBField{"type", &CategoryDB::type},
            DBField{"select_img", &CategoryDB::select_img},
            DBField{"deselet_img", &CategoryDB::deselet_img},
        };
    }
};

}  // namespace vestiqora
