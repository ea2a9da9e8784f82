#include "app/screens/Title.h"

#include "app/styledb/StyleDB.h"
#include "engine/runtime/Host.h"
#include "engine/scene/GameObject.h"

namespace vestiqora {

GameContext::Title::Title(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::Title), std::string(UIStateName(UIState::Title))) {}

void GameContext::Title::Enter() {
    Screen::Enter();
    auto& object = context->GetGameObject();
    if (!object.GetComponent<StyleDB>()) {
        context->itemDB = &object.AddComponent<StyleDB>();
        StyleDB::LoadDB(context->GetHost().Resources());
    }
    context->LoadAccountInfo();
}

}  // namespace vestiqora
