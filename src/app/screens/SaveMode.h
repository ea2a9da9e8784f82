// The save-slot screen (id 10): 99 slots, three a page on 33 pages, in save
// or load mode; saving, overwriting, loading and deleting each ask first
// through the message popup. The mode and the page survive leaving.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class SaveModePanel;

class GameContext::SaveMode final : public GameContext::Screen {
public:
    static constexpr int32_t kDeleteQuestion = 8;
    static constexpr int32_t kOverwriteQuestion = 9;
    static constexpr int32_t kSaveQuestion = 10;
    static constexpr int32_t kLoadQuestion = 11;
    static constexpr int32_t kLoadFailed = 62;

    explicit SaveMode(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;

    bool isSaveMode = true;
    int32_t currentPage = 0;

private:
    void SaveLoadAction(int32_t position);
    void DeletePopup(int32_t slot);
    void LoadSlot(int32_t slot);
    void RefreshModeLabel();
    void Redraw();

    SaveModePanel* sm = nullptr;
};

}  // namespace vestiqora
