/*
 * Decides whether account save data may be kept, and turns JSON text into data that has passed.
 * DecodeUserSaveData maps the text to a record and hands it to CheckUserSaveData, which stops at
 * the first broken rule and leaves the reason in error. The local helpers write error only when
 * they fail. A refused record is left unchanged, while an accepted one may come back with a
 * shorter pallateOpenList.
 */
#include "codec/UserSaveDataRules.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "codec/RecordJson.h"

namespace vestiqora::codec {

namespace {

template <class T>
bool LengthFits(const std::vector<T>& list, const char* name, std::string& error) {
    if (list.size() <= kMaxListLength) return true;
    error = std::string(name) + " has more than " + std::to_string(kMaxListLength) + " entries";
    return false;
}

bool CodesFit(const std::vector<std::string>& codes, const char* name, std::string& error) {
    // size() counts bytes, so a code with multi-byte UTF-8 characters reaches the limit of 64 with
    // fewer characters.
    const bool fit = std::all_of(codes.begin(), codes.end(),
                                 [](const std::string& code) { return code.size() <= kMaxCodeLength; });
    if (!fit) error = std::string(name) + " holds a text longer than " + std::to_string(kMaxCodeLength);
    return fit;
}

bool NoneNegative(const std::vector<int32_t>& list, const char* name, std::string& error) {
    const bool fine = std::all_of(list.begin(), list.end(), [](int32_t v) { return v >= 0; });
    if (!fine) error = std::string(name) + " holds a negative index";
    return fine;
}

void DropRepeats(std::vector<int32_t>& list) {
    std::unordered_set<int32_t> seen;
    // insert reports false in second for a value already seen, so [3, 1, 3, 2, 1] becomes [3, 1,
    // 2].
    std::erase_if(list, [&seen](int32_t v) { return !seen.insert(v).second; });
}

}  // namespace

bool CheckUserSaveData(UserSaveData& copy, std::string& error) {
    if (copy.coin < 0 || copy.coin > kMaxCoin) {
        error = "coin is outside 0.." + std::to_string(kMaxCoin);
        return false;
    }
    if (copy.saveOpen < 0 || copy.saveOpen > kMaxSaveOpen) {
        error = "saveOpen is outside 0.." + std::to_string(kMaxSaveOpen);
        return false;
    }
    // Lengths are checked before contents, so the scans below walk at most 1024 entries per list.
    if (!LengthFits(copy.itemlist, "itemlist", error) ||
        !LengthFits(copy.stampIDList, "stampIDList", error) ||
        !LengthFits(copy.stampCounts, "stampCounts", error) ||
        !LengthFits(copy.pallateOpenList, "pallateOpenList", error) ||
        !LengthFits(copy.enableItemKey, "enableItemKey", error) ||
        !LengthFits(copy.enableItemValue, "enableItemValue", error)) {
        return false;
    }
    if (!CodesFit(copy.itemlist, "itemlist", error) ||
        !CodesFit(copy.enableItemKey, "enableItemKey", error)) {
        return false;
    }
    // Equal lengths let the two lists be read side by side; three IDs with two counts would leave
    // one ID without a count.
    if (copy.stampIDList.size() != copy.stampCounts.size()) {
        error = "stampIDList and stampCounts differ in length";
        return false;
    }
    if (copy.enableItemKey.size() != copy.enableItemValue.size()) {
        error = "enableItemKey and enableItemValue differ in length";
        return false;
    }
    if (!std::all_of(copy.stampCounts.begin(), copy.stampCounts.end(),
                     [](int32_t n) { return n >= 0 && n <= kMaxStampCount; })) {
        error = "stampCounts holds a count outside 0.." + std::to_string(kMaxStampCount);
        return false;
    }
    if (!NoneNegative(copy.stampIDList, "stampIDList", error) ||
        !NoneNegative(copy.pallateOpenList, "pallateOpenList", error) ||
        !NoneNegative(copy.enableItemValue, "enableItemValue", error)) {
        return false;
    }
    // Only this list loses repeats: removing entries from one of the paired lists would break the
    // equal lengths checked above.
    DropRepeats(copy.pallateOpenList);
    return true;
}

std::optional<UserSaveData> DecodeUserSaveData(std::string_view text, std::string& error) {
    auto copy = DecodeRecord<UserSaveData>(text, error);
    // The null test comes first because *copy may be read only when the mapping succeeded.
    if (!copy || !CheckUserSaveData(*copy, error)) return std::nullopt;
    return copy;
}

}  // namespace vestiqora::codec
