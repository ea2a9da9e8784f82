/*
 * Tests the rules a stored copy must meet. FullCopy builds a copy that sits at several limits at
 * once and still passes; each refusal case then breaks one rule in a fresh copy and looks for that
 * rule's message. The last test goes through DecodeUserSaveData, which reads JSON text, drops
 * repeated colours and applies the rules.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "codec/UserSaveDataRules.h"

namespace vestiqora::codec {
namespace {

// stampIDList and stampCounts must be equally long, and so must enableItemKey and enableItemValue,
// so change them in pairs. The stamp ids are all 0, which shows that repeated ids are accepted.
// The value 0 in enableItemValue is the lowest one allowed.
UserSaveData FullCopy() {
    UserSaveData copy;
    copy.coin = kMaxCoin;
    copy.saveOpen = 33;
    copy.itemlist.assign(kMaxListLength, std::string(kMaxCodeLength, 'x'));
    copy.stampIDList.assign(kMaxListLength, 0);
    copy.stampCounts.assign(kMaxListLength, kMaxStampCount);
    copy.enableItemKey = {"Hair", "Top"};
    copy.enableItemValue = {3, 0};
    copy.pallateOpenList = {1, 2};
    return copy;
}

// A default-made copy has to pass as well: empty lists are valid and match each other in length.
TEST(UserSaveDataRules, CopiesAtTheLimitsPass) {
    std::string error;
    UserSaveData empty;
    EXPECT_TRUE(CheckUserSaveData(empty, error)) << error;
    UserSaveData full = FullCopy();
    EXPECT_TRUE(CheckUserSaveData(full, error)) << error;
}

TEST(UserSaveDataRules, RefusesCopiesThatBreakARule) {
    // Each change starts from a list or value already at its limit, so one step is enough: one
    // more entry in itemlist makes 1025, and one fewer in stampCounts leaves 1023 against 1024
    // ids. The expected texts spell out 1024 and 0..5, so they must follow if those limits change.
    const struct {
        const char* name;
        std::function<void(UserSaveData&)> damage;
        const char* errorHas;
    } cases[] = {
        {"negative coins", [](UserSaveData& c) { c.coin = -1; }, "coin is outside"},
        {"too many coins", [](UserSaveData& c) { c.coin = kMaxCoin + 1; }, "coin is outside"},
        {"negative pages", [](UserSaveData& c) { c.saveOpen = -3; }, "saveOpen is outside"},
        {"long list", [](UserSaveData& c) { c.itemlist.push_back("y"); }, "itemlist has more than 1024"},
        {"long code", [](UserSaveData& c) { c.enableItemKey[0] += std::string(kMaxCodeLength, 'h'); },
         "enableItemKey holds a text longer"},
        {"stamp pairs", [](UserSaveData& c) { c.stampCounts.pop_back(); },
         "stampIDList and stampCounts differ"},
        {"item pairs", [](UserSaveData& c) { c.enableItemValue.push_back(1); },
         "enableItemKey and enableItemValue"},
        {"stamp count 6", [](UserSaveData& c) { c.stampCounts[7] = 6; },
         "stampCounts holds a count outside 0..5"},
        {"stamp count -1", [](UserSaveData& c) { c.stampCounts[0] = -1; },
         "stampCounts holds a count outside"},
        {"negative colour", [](UserSaveData& c) { c.pallateOpenList[1] = -2; },
         "pallateOpenList holds a negative"},
        {"negative item", [](UserSaveData& c) { c.enableItemValue[1] = -2; },
         "enableItemValue holds a negative"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's damage from setting off the message of
        // another.
        UserSaveData copy = FullCopy();
        c.damage(copy);
        std::string error;
        EXPECT_FALSE(CheckUserSaveData(copy, error)) << c.name;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
    }
}

// Repeats are repaired, not refused: from 4, 1, 4, 2, 1 the later 4 and 1 go and the order of the
// rest stays. The two refusals come from different steps: -5 is an integer but breaks the coin
// rule, while "5" already has the wrong type.
TEST(UserSaveDataRules, RepeatedColoursAreDroppedKeepingTheFirst) {
    std::string error;
    const auto copy = DecodeUserSaveData(R"({"coin":5,"pallateOpenList":[4,1,4,2,1]})", error);
    ASSERT_TRUE(copy.has_value()) << error;
    EXPECT_EQ(copy->pallateOpenList, (std::vector<int32_t>{4, 1, 2}));
    EXPECT_FALSE(DecodeUserSaveData(R"({"coin":-5})", error).has_value());
    EXPECT_FALSE(DecodeUserSaveData(R"({"coin":"5"})", error).has_value());
}

}  // namespace
}  // namespace vestiqora::codec
