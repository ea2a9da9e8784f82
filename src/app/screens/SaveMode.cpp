/*
 * Turns button messages into actions on save slots. The buttons name a position from 1 to 3 on the
 * page, and the slot is counted from 0 as page times three plus position. Questions go through the
 * context's message popup, whose callbacks hold the slot number fixed when the button was pressed.
 * The panel is redrawn after each handled message and again when a save or delete has changed a
 * slot.
 */
#include "app/screens/SaveMode.h"

#include "app/core/UiObjects.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/persistence/SaveModePanel.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"

namespace vestiqora {

GameContext::SaveMode::SaveMode(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::SaveMode), std::string(UIStateName(UIState::SaveMode))) {}

void GameContext::SaveMode::Enter() {
    Screen::Enter();
    auto* panel = context->savePanel.Get();
    ShowObject(panel, true);
    // Fetched on each entry; without the panel it is null and Redraw does nothing.
    sm = panel ? panel->GetComponent<SaveModePanel>() : nullptr;
    Redraw();
    context->ShowPlayUI(false);
    RefreshModeLabel();
}

void GameContext::SaveMode::Exit() {
    Screen::Exit();
    ShowObject(context->savePanel.Get(), false);
    context->ShowPlayUI(true);
    ShowObject(context->basePanel.Get(), true);
}

void GameContext::SaveMode::HandleMessage(const std::string& msg) {
    Screen::HandleMessage(msg);
    if (msg == "Prev") {
        currentPage = std::max(0, currentPage - 1);
    } else if (msg == "Next") {
        // The last page is the count less one: with 33 pages, Next on page 32 gives min(33, 32)
        // and stays there.
        currentPage = std::min(currentPage + 1, SaveData::MaxSaveSlotPage - 1);
    } else if (msg == "SaveMode" || msg == "LoadMode") {
        isSaveMode = msg == "SaveMode";
        RefreshModeLabel();
    } else if (msg == "Exit" || msg == "BackButton") {
        context->SetState(UIState::Play);
        // Leaves before the redraw below, which is for a screen that stays open.
        return;
    } else if (msg.size() == 5 && msg.starts_with("Save") && msg[4] >= '1' && msg[4] <= '3') {
        // SaveLoadAction takes the position on the page and adds the page itself, while the delete
        // and share calls below pass the finished slot. On page 2, "Save2" gives position 1 and
        // slot 1 + 2 * 3 = 7.
        SaveLoadAction(msg[4] - '1');
    } else if (msg.size() == 7 && msg.starts_with("Delete") && msg[6] >= '1' && msg[6] <= '3') {
        DeletePopup(currentPage * 3 + (msg[6] - '1'));
    } else if (msg.size() == 10 && msg.starts_with("ShareCard") && msg[9] >= '1' && msg[9] <= '3') {
        context->ShareCard(currentPage * 3 + (msg[9] - '1'));
    } else if (msg == "ImportOutfit") {
        context->ImportFromPasteboard();
    }
    Redraw();
}

void GameContext::SaveMode::Redraw() {
    if (sm) sm->ShowCurrentPage(currentPage, SaveData::MaxSaveSlotPage);
}

void GameContext::SaveMode::RefreshModeLabel() {
    SetObjectText(context->labelSaveLoad.Get(), isSaveMode ? "保存" : "读取");
}

void GameContext::SaveMode::SaveLoadAction(int32_t position) {
    const int32_t slot = position + currentPage * 3;
    auto& save = *context->save;
    if (isSaveMode) {
        context->MessagePopup(
            save.IsSlotSaved(slot) ? kOverwriteQuestion : kSaveQuestion,
            [this, slot] {
                context->save->SaveSlot(
                    slot, context->MainCameraPose(), [this] { Redraw(); },
                    [this] { context->OnStartSaveScreenShot(); }, [this] { context->OnEndSaveScreenShot(); });
            },
            [this] { context->CloseMessagePopup(); });
        return;
    }
    // An empty slot has nothing to load, so no question is asked.
    if (!save.IsSlotSaved(slot)) return;
    context->MessagePopup(
        kLoadQuestion, [this, slot] { LoadSlot(slot); }, [this] { context->CloseMessagePopup(); });
}

// The slot is read before anything is taken off: a slot that cannot be read
// leaves the model and the current outfit as they were.
void GameContext::SaveMode::LoadSlot(int32_t slot) {
    const bool loaded = context->save->LoadSlot(slot, [this, slot] {
        engine::Logger::Log("load succeed slot :" + std::to_string(slot));
        // The old items come off before InitItems runs, so they do not mix with the loaded outfit.
        if (context->modelHandler) context->modelHandler->RemoveAll();
        context->InitItems();
    });
    // This runs inside the confirmation's OK callback, and the popup is closed right after it; a
    // message opened here directly would be caught by that closing.
    if (!loaded) {
        // Shown once the confirmation has closed.
        context->StartCoroutine([](GameContext& c) -> engine::Routine {
            // The lambda object is gone when the routine resumes, so the context comes in as a
            // parameter, which the coroutine frame keeps, and not as a capture.
            co_await engine::NextFrame{};
            c.MessagePopup(
                kLoadFailed, [] {}, nullptr);
        }(*context));
    }
}

void GameContext::SaveMode::DeletePopup(int32_t slot) {
    if (!context->save->IsSlotSaved(slot)) return;
    context->MessagePopup(
        kDeleteQuestion,
        [this, slot] {
            context->save->RemoveSave(slot);
            Redraw();
        },
        [this] { context->CloseMessagePopup(); });
}

}  // namespace vestiqora
