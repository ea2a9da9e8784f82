/*
 * Formats lists as bracketed text and logs the fields of a player's save data, one to a line.
 */
#include "app/online/PacketRecords.h"

#include "engine/runtime/Logger.h"

namespace vestiqora {
namespace {

// Show has to return a std::string, because the separator it is added to is a plain character
// pointer.
template <class T, class Show>
std::string Join(const std::vector<T>& list, Show show) {
    std::string text = "[";
    // The separator precedes each item but the first: 1 and 2 give "[1, 2]", and an empty list
    // gives "[]".
    for (std::size_t i = 0; i < list.size(); ++i) text += (i ? ", " : "") + show(list[i]);
    return text + "]";
}

}  // namespace

std::string ListText(const std::vector<std::string>& list) {
    return Join(list, [](const std::string& value) { return value; });
}

std::string ListText(const std::vector<int32_t>& list) {
    return Join(list, [](int32_t value) { return std::to_string(value); });
}

void Print(const UserSaveData& copy) {
    using engine::Logger;
    Logger::Log("Coin : " + std::to_string(copy.coin));
    Logger::Log("OpenSave Slot : " + std::to_string(copy.saveOpen));
    Logger::Log("itemList : " + ListText(copy.itemlist));
    Logger::Log("stampID : " + ListText(copy.stampIDList));
    Logger::Log("stampCount : " + ListText(copy.stampCounts));
    Logger::Log("openColors : " + ListText(copy.pallateOpenList));
}

}  // namespace vestiqora
