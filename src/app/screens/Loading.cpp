#include "app/screens/Loading.h"

#include "app/core/UiObjects.h"
#include "app/persistence/SaveData.h"

namespace vestiqora {

GameContext::Loading::Loading(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::Loading), std::string(UIStateName(UIState::Loading))) {}

void GameContext::Loading::Enter() {
    Screen::Enter();
    ShowObject(context->titleCanvas.Get(), false);
    context->Dressing().itemCategoryFilter = "hair";
    context->save->Load(SaveData::kSaveFileName);
}

void GameContext::Loading::Execute() { context->SetState(UIState::Play); }

// The room loads while the dressing screen is already current; the model and
// the item lists appear when the load has finished.
void GameContext::Loading::Exit() {
    Screen::Exit();
    context->ChangScene(std::string(kRoomScene));
}

}  // namespace vestiqora
