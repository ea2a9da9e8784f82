// One localised string (table "DB/stringset") in the three shipped languages.
// Texts may hold the placeholders {0}, {1} that callers fill in.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "app/styledb/DBField.h"

namespace vestiqora {

struct StringSetDB {
    int32_t index = 0;
    std::string string_ko;
    std::string string_en;
    std::string string_jp;

    bool operator==(const StringSetDB&) const = default;

    static constexpr auto Fields() {
        return std::tuple{
            DBField{"index", &StringSetDB::index},
            DBField{"string_ko", &StringSetDB::string_ko},
            DBField{"string_en", &StringSetDB::string_en},
            DBField{"string_jp", &StringSetDB::string_jp},
        };
    }
};

}  // namespace vestiqora
