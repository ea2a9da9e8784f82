// A camera preset (table "DB/camera"): framing 1 applies while the main menu
// is shown, framing 2 while it is hidden. Presets are cycled by count, so the
// file numbers them 0, 1, 2, ...
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "app/styledb/DBField.h"

namespace vestiqora {

struct CameraDB {
    int32_t index = 0;
    std::string dev_name;
    float pos_x1 = 0.0f;
    float pos_y1 = 0.0f;
    float pos_z1 = 0.0f;
    float pos_x2 = 0.0f;
    float pos_y2 = 0.0f;
    float pos_z2 = 0.0f;
    float orbiterHeight1_y = 0.0f;
    float modelHeight1_y = 0.0f;  // model offset for seated poses
    float orbiterHeight2_y = 0.0f;
    float modelHeight2_y = 0.0f;

    bool operator==(const CameraDB&) const = default;

    static constexpr auto Fields() {
        return std::tuple{
            DBField{"index", &CameraDB::index},
            DBField{"dev_name", &CameraDB::dev_name},
            DBField{"pos_x1", &CameraDB::pos_x1},
            DBField{"pos_y1", &CameraDB::pos_y1},
            DBField{"pos_z1", &CameraDB::pos_z1},
            DBField{"pos_x2", &CameraDB::pos_x2},
            DBField{"pos_y2", &CameraDB::pos_y2},
            DBField{"pos_z2", &CameraDB::pos_z2},
            DBField{"orbiterHeight1_y", &CameraDB::orbiterHeight1_y},
            DBField{"modelHeight1_y", &CameraDB::modelHeight1_y},
            DBField{"orbiterHeight2_y", &CameraDB::orbiterHeight2_y},
            DBField{"modelHeight2_y", &CameraDB::modelHeight2_y},
        };
    }
};

}  // namespace vestiqora
