// A facial expression (table "DB/expression", item type "facial"): one
// blend-shape index and weight per face mesh; an index of -1 means no shape.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "app/styledb/DBField.h"

namespace vestiqora {

// One expression record as four pairs of shape index and weight, for eye, eyelashes, eyebrow and
// mouth, with its icon and price data; DBRecordReader fills a default-constructed record from the
// list in Fields, so a member left out of that list would keep its default.
struct ExpressionDB {
    int32_t index = 0;
    std::string icon_name;
    // The default index is 0, not the -1 that means no shape, so a record without "eye" and
    // "eye_value" gets shape 0 at weight 0.
    int32_t eye = 0;
    int32_t eye_value = 0;
    int32_t eyelashes = 0;
    int32_t eyelashes_value = 0;
    int32_t eyebrow = 0;
    int32_t eyebrow_value = 0;
    int32_t mouth = 0;
    int32_t mouth_value = 0;
    int32_t price = 0;
    int32_t buy_type = 0;

    bool operator==(const ExpressionDB&) const = default;

    static constexpr auto Fields() {
        return std::tuple{
            DBField{"index", &ExpressionDB::index},
            DBField{"icon_name", &ExpressionDB::icon_name},
            DBField{"eye", &ExpressionDB::eye},
            DBField{"eye_value", &ExpressionDB::eye_value},
            DBField{"eyelashes", &ExpressionDB::eyelashes},
            DBField{"eyelashes_value", &ExpressionDB::eyelashes_value},
            DBField{"eyebrow", &ExpressionDB::eyebrow},
            DBField{"eyebrow_value", &ExpressionDB::eyebrow_value},
            DBField{"mouth", &ExpressionDB::mouth},
            DBField{"mouth_value", &ExpressionDB::mouth_value},
            DBField{"price", &ExpressionDB::price},
            DBField{"buy_type", &ExpressionDB::buy_type},
        };
    }
};

}  // namespace vestiqora
