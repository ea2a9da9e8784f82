/*
 * Copies the coin balance from SaveData into the bound text on each call; no balance is kept here,
 * so a missed call leaves the old number.
 */
#include "app/persistence/UserInfo.h"

#include <string>

#include "app/persistence/SaveData.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/Text.h"

namespace vestiqora {

void UserInfo::UpdateUserInfo() {
    auto* save = SaveData::Instance();
    if (!coinText || !save) return;
    coinText->SetText(std::to_string(save->Coin()));
}

void UserInfo::Read(engine::LayoutReader& reader) { reader.Ref<engine::Text>("coinText", coinText); }

}  // namespace vestiqora
