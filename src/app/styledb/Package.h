// A content package (table "DB/package"): up to six items, each an item type
// and an item id, granted together by a shop offer.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "app/styledb/DBField.h"

namespace vestiqora {

// Describes up to six items in parallel numbered members, where type3 and index3 together name one
// item; Fields ties each member to its JSON name for DBRecordReader.
struct Package {
    int32_t package_index = 0;
    std::string name;
    std::string type1;
    std::string type2;
    std::string type3;
    std::string type4;
    std::string type5;
    std::string type6;
    // A slot missing from the file gets index 0, which an item may also have, so the index alone
    // does not show that a slot is unused; its type is then empty.
    int32_t index1 = 0;
    int32_t index2 = 0;
    int32_t index3 = 0;
    int32_t index4 = 0;
    int32_t index5 = 0;
    int32_t index6 = 0;

    bool operator==(const Package&) const = default;

    // The types share one C++ type and so do the indexes, so pairing a name with the wrong number
    // would compile and mix up the items.
    static constexpr auto Fields() {
        return std::tuple{
            DBField{"package_index", &Package::package_index},
            DBField{"name", &Package::name},
            DBField{"type1", &Package::type1},
            DBField{"type2", &Package::type2},
            DBField{"type3", &Package::type3},
            DBField{"type4", &Package::type4},
            DBField{"type5", &Package::type5},
            DBField{"type6", &Package::type6},
            DBField{"index1", &Package::index1},
            DBField{"index2", &Package::index2},
            DBField{"index3", &Package::index3},
            DBField{"index4", &Package::index4},
            DBField{"index5", &Package::index5},
            DBField{"index6", &Package::index6},
        };
    }
};

}  // namespace vestiqora
