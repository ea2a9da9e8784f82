// GameContext: the dressing screen's operations (the lists, which the
// dressing panel keeps; putting items on and taking them off; the saved
// outfit on a new model) and the palette screen's colours.
#include <algorithm>

#include "app/core/ColorPicker.h"
#include "app/core/GameContext.h"
#include "app/core/UiObjects.h"
#include "app/model/ColorChanger.h"
#include "app/model/HtmlColor.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/Host.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"

namespace vestiqora {
namespace {

using engine::GameObject;
using engine::Logger;

constexpr std::string_view kOnePiece = "onepiece";
// Flexible heights are relative shares of the free space in the layout, not pixels.
constexpr float kBannerWithPanel = 0.2f;
constexpr float kBannerWithoutPanel = 0.15f;
constexpr float kHeadScale = 0.9f;

// Matches the record's own index field, not its position in the list. A null list and an index not
// found both give nullptr. The pointer leads into the list itself, so it holds only while the list
// is unchanged.
template <class Record>
const Record* FindByIndex(const std::vector<Record>* list, int32_t index) {
    if (!list) return nullptr;
    const auto it = std::ranges::find(*list, index, &Record::index);
    return it == list->end() ? nullptr : &*it;
}

}  // namespace

// ---- the lists: the dressing panel's -------------------------------------

void GameContext::InitSubPanel() { HandleMainCategory("cloths"); }

// The panel owns the lists and the selected button; these methods only pass the calls on and keep
// no copy of that state.
void GameContext::HandleMainCategory(const std::string& itemType) { dressing.HandleMainCategory(itemType); }

void GameContext::SetSubCategory(const std::vector<std::string>& itemTypes) {
    dressing.SetSubCategory(itemTypes);
}

void GameContext::HandleSubCategory(const std::string& category) { dressing.HandleSubCategory(category); }

void GameContext::MakeItemButton(const std::string& itemType, int32_t itemIndex, const std::string& icon_name,
                                 int32_t buy_type, int32_t price) {
    dressing.MakeItemButton(itemType, itemIndex, icon_name, buy_type, price);
}

void GameContext::SetSelectItemButton(GameObject* target) { dressing.SetSelectItemButton(target); }

// ---- putting items on and off --------------------------------------------

void GameContext::ItemButtonClicked(int32_t itemIndex, const std::string& itemType) {
    Logger::Log("Item Clicked : " + std::to_string(itemIndex) + " type : " + itemType);
    PlayEffect(SoundCase::Select);
    if (!save) return;
    // A click on a worn item takes it off, so the same button works as a toggle.
    if (save->IsEquipedItem(itemIndex, itemType)) {
        // Kinds that are always worn are only ever replaced.
        if (ModelHandler::bHasDefaultItemCategory(itemType)) return;
        // The file catches up with the next save.
        RemoveWorn(itemIndex, itemType, SaveData::ItemTypeToPos(itemType));
        return;
    }
    // A position holds one item, and an equipItemID of -1 marks it empty. The old item leaves both
    // the model and the record before the new one is entered.
    const int32_t pos = SaveData::ItemTypeToPos(itemType);
    if (const ItemState* worn = save->GetItemState(pos); worn && worn->equipItemID != -1)
        RemoveWorn(worn->equipItemID, itemType, pos);
    save->SetEquipItem(itemIndex, itemType);
    if (modelHandler) modelHandler->AttachItem(itemIndex, itemType);
    // Runs before the save below, so the file gets the outfit with the conflicting piece already
    // gone.
    ApplyOnePieceRule(itemType);
    save->Save(SaveData::kSaveFileName, MainCameraPose());
}

// The model goes first because itemType may refer to the text inside the very slot that
// RemoveEquipItem then clears. The caller must have checked save; a missing model is allowed, and
// then only the record changes.
void GameContext::RemoveWorn(int32_t itemID, const std::string& itemType, int32_t pos) {
    if (modelHandler) modelHandler->RemoveItem(itemID, itemType);
    save->RemoveEquipItem(pos);
}

// A one-piece and a skirt are never worn together: the newer one wins.
void GameContext::ApplyOnePieceRule(const std::string& itemType) {
    constexpr int32_t kUpper = ToPos(EquipPosition::UpperCloth);
    constexpr int32_t kMiddle = ToPos(EquipPosition::MiddleCloth);
    // Putting on a one-piece empties the middle position, whatever kind of item is there. The
    // removed item's own type is passed on, since it differs from the type just clicked.
    if (itemType == kOnePiece) {
        const ItemState* middle = save->GetItemState(kMiddle);
        if (middle && middle->equipItemID != -1)
            RemoveWorn(middle->equipItemID, middle->equipItemType,
                       SaveData::ItemTypeToPos(middle->equipItemType));
    } else if (SaveData::ItemTypeToPos(itemType) == kMiddle) {
        // The other direction: an item for the middle position removes the upper one only if that
        // is a one-piece. An ordinary top stays on.
        const ItemState* upper = save->GetItemState(kUpper);
        if (upper && upper->equipItemType == kOnePiece)
            RemoveWorn(upper->equipItemID, std::string(kOnePiece), kUpper);
    }
}

// Clears the model and the record together so that they keep agreeing. There is no Save call here,
// so a caller who wants the empty outfit on file has to make one.
void GameContext::ResetModelItem() {
    if (modelHandler) modelHandler->RemoveAll();
    if (save) save->RemoveEquipItemAll();
}

// ---- the panel and the sounds --------------------------------------------

void GameContext::ItemToggle() {
    if (!inGameSubPanel) return;
    // shown is the new state, the opposite of the present one. The banner and the model's menu
    // flag both follow from it; the banner's share is 0.2 with the panel open and 0.15 without.
    const bool shown = !inGameSubPanel->ActiveSelf();
    inGameSubPanel->SetActive(shown);
    if (auto* banner = bannerArea ? bannerArea->GetComponent<engine::LayoutElement>() : nullptr)
        banner->flexibleHeight = shown ? kBannerWithPanel : kBannerWithoutPanel;
    if (modelHandler) modelHandler->SetMenuHide(!shown);
}

void GameContext::PlayEffect(SoundCase eff) {
    if (!save || !save->IsEffectPlay()) return;
    // Only these two sounds count as effects. The check keeps the music, which is in the same
    // list, from being started here.
    if (eff != SoundCase::Select && eff != SoundCase::GetItem) return;
    // The enum value is the position in audioSources, so the order of the two must match. A
    // missing source is simply silent.
    const auto index = static_cast<std::size_t>(eff);
    if (index < audioSources.size() && audioSources[index]) audioSources[index]->Play();
}

// ---- the saved outfit on a new model -------------------------------------

void GameContext::InitItems() {
    if (!modelHandler || !save) return;
    // Attached whatever the saved outfit holds, even when all slots are empty.
    modelHandler->AttachItem(0, "animation");
    for (int32_t pos = 0; pos < ModelHandler::kItemSlots; ++pos) {
        const ItemState* state = save->GetItemState(pos);
        // Empty slots are skipped, so nothing is attached for them and their palettes are not
        // applied either.
        if (!state || state->equipItemID == -1) continue;
        modelHandler->AttachItem(state->equipItemID, state->equipItemType);
        // The colours come after the attach, so that they land on the item just put on. For the
        // same reason InitItems has to run again after the model was stripped.
        if (pos == ToPos(EquipPosition::Eyebrow)) ApplyBrowPalette(save->BrowPaletteIndex());
        if (pos == ToPos(EquipPosition::Hair)) ApplyHairPalette(save->HairPaletteIndex());
    }
    modelHandler->SetHeadScale(kHeadScale);
}

// A palette index that names no palette leaves the template's colours.
void GameContext::ApplyHairPalette(int32_t paletteIndex) {
    const PaletteDB* palette = FindByIndex(StyleDB::Pallets(), paletteIndex);
    if (!palette) {
        Logger::LogWarning("No hair palette with index " + std::to_string(paletteIndex) +
                           "; the hair keeps its template colours");
        return;
    }
    // Without a ColorChanger the palette is found but nothing is coloured, and no warning is
    // logged.
    if (auto* colors = GetGameObject().GetComponent<ColorChanger>()) colors->ApplyHairPalette(*palette);
}

void GameContext::ApplyBrowPalette(int32_t paletteIndex) {
    const PaletteDB* palette = FindByIndex(StyleDB::Pallets(), paletteIndex);
    if (!palette) {
        Logger::LogWarning("No eyebrow palette with index " + std::to_string(paletteIndex) +
                           "; the eyebrow keeps its template colour");
        return;
    }
    // A colour text that cannot be parsed does not keep the old colour: the eyebrow gets
    // kUnparsedColor.
    if (auto* colors = GetGameObject().GetComponent<ColorChanger>())
        colors->SetEyebrowColor(ParseHtmlColor(palette->brow_color).value_or(kUnparsedColor));
}

// ---- the palette screen --------------------------------------------------

void GameContext::SetColorByDB(int32_t index) {
    const auto* palettes = StyleDB::Pallets();
    // index is a position in the list here: with five palettes, 0 to 4 pass. Negative values must
    // be refused before the cast below, which would turn -1 into a huge position.
    if (!palettes || index < 0 || index >= static_cast<int32_t>(palettes->size())) {
        Logger::LogWarning("SetColorByDB : no palette at " + std::to_string(index) +
                           "; the colours stay as they are");
        return;
    }
    const PaletteDB& palette = (*palettes)[static_cast<std::size_t>(index)];
    auto* colors = GetGameObject().GetComponent<ColorChanger>();
    // Any target other than the eyebrow is treated as hair.
    if (currentColorTarget == ColorChangeTarget::Eyebrow) {
        if (colors) colors->SetEyebrowColor(ParseHtmlColor(palette.brow_color).value_or(kUnparsedColor));
        // Recorded even when no ColorChanger is there to show the colour.
        if (save) save->SetBrowPaletteIndex(index);
    } else {
        if (colors) colors->ApplyHairPalette(palette);
        if (save) save->SetHairPaletteIndex(index);
    }
    if (save) save->Save(SaveData::kSaveFileName, MainCameraPose());
}

// Touches only the picker's preview. Neither the model nor the save changes while a colour is
// being chosen.
void GameContext::ColorChanged(const glm::vec4& color) {
    auto* preview = colorPicker ? colorPicker->GetComponent<ColorPicker>() : nullptr;
    if (preview) preview->SetPreviewColor(color);
}

}  // namespace vestiqora
