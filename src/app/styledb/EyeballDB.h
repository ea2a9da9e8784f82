// An eyeball look (table "DB/sight", item type "eyeball"): tiling and offset
// of the pupil texture.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "app/styledb/DBField.h"

namespace vestiqora {

struct EyeballDB {
    int32_t index = 0;
    std::string icon_name;
    float tiling_x = 0.0f;
    float tiling_y = 0.0f;
    float offset_x = 0.0f;
    float offset_y = 0.0f;

    bool operator==(const EyeballDB&) const = default;

    static constexpr auto Fields() {
        return std::tuple{
            DBField{"index", &EyeballDB::index},       DBField{"icon_name", &EyeballDB::icon_name},
            DBField{"tiling_x", &EyeballDB::tiling_x}, DBField{"tiling_y", &EyeballDB::tiling_y},
            DBField{"offset_x", &EyeballDB::offset_x}, DBField{"offset_y", &EyeballDB::offset_y},
        };
    }
};

}  // namespace vestiqora
