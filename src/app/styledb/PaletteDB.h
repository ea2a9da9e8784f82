// A hair and eyebrow colour set (table "DB/Palette"). The palette screen
// addresses palettes by position and saved outfits by index, so the file keeps
// index equal to position. Colours are HTML notation.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "app/styledb/DBField.h"

namespace vestiqora {

struct PaletteDB {
    int32_t index = 0;
    std::string ui_color;
    std::string hair_color;
    std::string hair_color2;  // also the base of the hair outline colour
    std::string brow_color;
    std::string hair_rimColor;
    std::string hair_specularColor;

    bool operator==(const PaletteDB&) const = default;

    static constexpr auto Fields() {
        return std::tuple{
            DBField{"index", &PaletteDB::index},
            DBField{"ui_color", &PaletteDB::ui_color},
            DBField{"hair_color", &PaletteDB::hair_color},
            DBField{"hair_color2", &PaletteDB::hair_color2},
            DBField{"brow_color", &PaletteDB::brow_color},
            DBField{"hair_rimColor", &PaletteDB::hair_rimColor},
            DBField{"hair_specularColor", &PaletteDB::hair_specularColor},
        };
    }
};

}  // namespace vestiqora
