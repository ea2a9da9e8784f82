// GameContext: the dressing screen's operations (main and sub-category
// lists, item buttons, putting items on and taking them off, the saved
// outfit on a new model) and the palette screen's colours.
#include <algorithm>

#include "app/core/ColorPicker.h"
#include "app/core/GameContext.h"
#include "app/core/UiObjects.h"
#include "app/model/ColorChanger.h"
#include "app/model/HtmlColor.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/ItemTypes.h"
#include "app/styledb/StyleDB.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/Host.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace vestiqora {
namespace {

using engine::GameObject;
using engine::Logger;

constexpr std::string_view kMakeUp = "makeup";
constexpr std::string_view kFacial = "facial";
constexpr std::string_view kEyeball = "eyeball";
constexpr std::string_view kOnePiece = "onepiece";
constexpr std::string_view kUnmarkedFrame = "Img_UI_Backboard01";
constexpr std::string_view kMarkedFrame = "Img_UI_Backboard02";
constexpr float kBannerWithPanel = 0.2f;
constexpr float kBannerWithoutPanel = 0.15f;
constexpr float kHeadScale = 0.9f;

// Make-up and face icons live in the second icon atlas.
bool UsesSecondIconAtlas(std::string_view itemType) {
    const ItemType* known = ItemTypes::Find(itemType);
    return known && known->atlas == IconAtlas::iconAtlas2;
}

// A button's own image, else the first one below it.
engine::Image* OwnImage(GameObject& object) {
    if (auto* image = object.GetComponent<engine::Image>()) return image;
    return object.GetComponentInChildren<engine::Image>(true);
}

void SetFrame(GameObject* button, const std::shared_ptr<engine::SpriteAtlas>& atlas,
              std::string_view sprite) {
    auto* frame = button ? button->Child(0) : nullptr;
    if (auto* image = frame ? frame->GetComponent<engine::Image>() : nullptr)
        image->SetSprite(atlas, std::string(sprite));
}

template <class Record>
const Record* FindByIndex(const std::vector<Record>* list, int32_t index) {
    if (!list) return nullptr;
    const auto it = std::ranges::find(*list, index, &Record::index);
    return it == list->end() ? nullptr : &*it;
}

}  // namespace

// ---- main and sub-categories ---------------------------------------------

void GameContext::InitSubPanel() { HandleMainCategory("cloths"); }

void GameContext::HandleMainCategory(const std::string& itemType) {
    PlayEffect(SoundCase::Select);
    if (itemType != kMakeUp && isExitFromMakeUpMode) {
        if (modelHandler) modelHandler->RestoreMakeUpMode();
        isExitFromMakeUpMode = false;
    }
    Logger::Log("MainCategory Changed To :" + itemType);
    if (itemType.empty()) return;
    const auto subCategories = ItemTypes::InMainCategory(itemType);
    if (subCategories.empty()) return;
    SetSubCategory(subCategories);
    if (itemType != kMakeUp) return;
    isExitFromMakeUpMode = true;
    if (modelHandler) modelHandler->SetMakeUpMode();
}

void GameContext::SetSubCategory(const std::vector<std::string>& itemTypes) {
    for (auto& button : subCategoryButtons) GetHost().Destroy(button.Get());
    subCategoryButtons.clear();
    if (!subCategoryButtonTemplate) {
        Logger::LogError("SetSubCategory: no subCategoryButtonTemplate");
        return;
    }
    for (const auto& type : itemTypes) subCategoryButtons.emplace_back(MakeSubCategoryButton(type));
    if (itemTypes.empty()) return;
    HandleSubCategory(itemTypes.front());
    if (auto* toggle = subCategoryButtons.front()->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
}

GameObject* GameContext::MakeSubCategoryButton(const std::string& type) {
    auto* button = GetHost().Instantiate(*subCategoryButtonTemplate, subCategoryPanel.Get());
    // Named after what they open, so that scripts can tap them by name.
    button->SetName("SubCategory " + type);
    button->SetActive(true);
    button->GetTransform().SetLocalScale(glm::vec3(1.0f));
    auto* image = OwnImage(*button);
    const CategoryDB* category = StyleDB::GetCategory(type);
    if (image && category) {
        image->SetSprite(uiAtlas, category->deselet_img);
        image->SetNativeSize();
    }
    auto* toggle = button->GetComponent<engine::Toggle>();
    if (!toggle) {
        Logger::LogError("SetSubCategory: the sub-category button has no Toggle");
        return button;
    }
    toggle->targetGraphic = image;
    if (category) {
        toggle->onSprite = category->select_img;
        toggle->offSprite = category->deselet_img;
    }
    // The toggle swaps the sprites itself; on, it opens its sub-category.
    toggle->onValueChanged.AddListener([this, type](bool isOn) {
        if (isOn) HandleSubCategory(type);
    });
    toggle->SetGroup(subCategoryPanel ? subCategoryPanel->GetComponent<engine::ToggleGroup>() : nullptr);
    return button;
}

void GameContext::HandleSubCategory(const std::string& category) {
    Logger::Log("SubCategory Changed To :" + category);
    prevTarget = nullptr;
    itemCategoryFilter = category;
    ClearItemButtons();
    if (category == kFacial)
        MakeExpressionButtons();
    else if (category == kEyeball)
        MakeEyeballButtons();
    else
        MakeItemButtons(category);
    MarkWornItemButton(category);
}

void GameContext::ClearItemButtons() {
    for (auto& handle : itemButtons) {
        auto* button = handle.Get();
        if (!button) continue;
        button->SetParent(nullptr, false);
        if (auto* click = button->GetComponent<engine::Button>()) click->onClick.RemoveAllListeners();
        SetFrame(button, uiAtlas, kUnmarkedFrame);
        GetHost().Destroy(button);
    }
    itemButtons.clear();
}

void GameContext::MakeExpressionButtons() {
    if (const auto* expressions = StyleDB::Expressions())
        for (const auto& record : *expressions)
            MakeItemButton(std::string(kFacial), record.index, record.icon_name, record.buy_type,
                           record.price);
}

void GameContext::MakeEyeballButtons() {
    if (const auto* eyeballs = StyleDB::Eyeballs())
        for (const auto& record : *eyeballs)
            MakeItemButton(std::string(kEyeball), record.index, record.icon_name, 0, 0);
}

void GameContext::MakeItemButtons(const std::string& category) {
    const auto* records = StyleDB::GetItemDBList(category);
    if (!records) return;
    for (const auto& record : *records) {
        if (record.type != category) {
            Logger::Log("Pass to Make Item Button : " + record.type + " , " + std::to_string(record.index));
            continue;
        }
        MakeItemButton(record.type, record.index, record.icon_name, record.buy_type, record.price);
    }
}

void GameContext::MarkWornItemButton(const std::string& category) {
    const ItemState* state = save ? save->GetItemState(SaveData::ItemTypeToPos(category)) : nullptr;
    if (!state || state->equipItemID == -1) return;
    for (const auto& button : itemButtons) {
        const auto* tag = button ? button->GetComponent<StyleDB>() : nullptr;
        if (tag && tag->itemIndex == state->equipItemID) SetSelectItemButton(button.Get());
    }
}

// ---- item buttons ----------------------------------------------------------

void GameContext::MakeItemButton(const std::string& itemType, int32_t itemIndex, const std::string& icon_name,
                                 int32_t /*buy_type*/, int32_t /*price*/) {
    if (!equipItemButtonTemplate) {
        Logger::LogError("MakeItemButton: no equipItemButtonTemplate");
        return;
    }
    auto* button = GetHost().Instantiate(*equipItemButtonTemplate, itemButtonContent.Get());
    button->SetName("Item " + itemType + " " + std::to_string(itemIndex));
    button->SetActive(true);
    auto& transform = button->GetTransform();
    transform.SetLocalScale(glm::vec3(1.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* tag = button->GetComponent<StyleDB>();
    if (!tag) tag = &button->AddComponent<StyleDB>();
    tag->itemIndex = itemIndex;
    tag->itemType = itemType;
    if (auto* icon = OwnImage(*button))
        icon->SetSprite(UsesSecondIconAtlas(itemType) ? iconAtlas2 : iconAtlas, icon_name);
    ShowObject(button->Child(1), false);
    if (auto* click = button->GetComponent<engine::Button>()) {
        const engine::Handle<GameObject> self(button);
        click->onClick.AddListener([this, itemIndex, itemType, self] {
            ItemButtonClicked(itemIndex, itemType);
            SetSelectItemButton(self.Get());
        });
    }
    itemButtons.emplace_back(button);
}

void GameContext::SetSelectItemButton(GameObject* target) {
    if (prevTarget) SetFrame(prevTarget.Get(), uiAtlas, kUnmarkedFrame);
    if (target != prevTarget.Get()) SetFrame(target, uiAtlas, kMarkedFrame);
    prevTarget = target;
}

// ---- putting items on and off --------------------------------------------

void GameContext::ItemButtonClicked(int32_t itemIndex, const std::string& itemType) {
    Logger::Log("Item Clicked : " + std::to_string(itemIndex) + " type : " + itemType);
    PlayEffect(SoundCase::Select);
    if (!save) return;
    if (save->IsEquipedItem(itemIndex, itemType)) {
        // Kinds that are always worn are only ever replaced.
        if (ModelHandler::bHasDefaultItemCategory(itemType)) return;
        // The file catches up with the next save.
        RemoveWorn(itemIndex, itemType, SaveData::ItemTypeToPos(itemType));
        return;
    }
    const int32_t pos = SaveData::ItemTypeToPos(itemType);
    if (const ItemState* worn = save->GetItemState(pos); worn && worn->equipItemID != -1)
        RemoveWorn(worn->equipItemID, itemType, pos);
    save->SetEquipItem(itemIndex, itemType);
    if (modelHandler) modelHandler->AttachItem(itemIndex, itemType);
    ApplyOnePieceRule(itemType);
    save->Save(SaveData::kSaveFileName, MainCameraPose());
}

void GameContext::RemoveWorn(int32_t itemID, const std::string& itemType, int32_t pos) {
    if (modelHandler) modelHandler->RemoveItem(itemID, itemType);
    save->RemoveEquipItem(pos);
}

// A one-piece and a skirt are never worn together: the newer one wins.
void GameContext::ApplyOnePieceRule(const std::string& itemType) {
    constexpr int32_t kUpper = ToPos(EquipPosition::UpperCloth);
    constexpr int32_t kMiddle = ToPos(EquipPosition::MiddleCloth);
    if (itemType == kOnePiece) {
        const ItemState* middle = save->GetItemState(kMiddle);
        if (middle && middle->equipItemID != -1)
            RemoveWorn(middle->equipItemID, middle->equipItemType,
                       SaveData::ItemTypeToPos(middle->equipItemType));
    } else if (SaveData::ItemTypeToPos(itemType) == kMiddle) {
        const ItemState* upper = save->GetItemState(kUpper);
        if (upper && upper->equipItemType == kOnePiece)
            RemoveWorn(upper->equipItemID, std::string(kOnePiece), kUpper);
    }
}

void GameContext::ResetModelItem() {
    if (modelHandler) modelHandler->RemoveAll();
    if (save) save->RemoveEquipItemAll();
}

// ---- the panel and the sounds --------------------------------------------

void GameContext::ItemToggle() {
    if (!inGameSubPanel) return;
    const bool shown = !inGameSubPanel->ActiveSelf();
    inGameSubPanel->SetActive(shown);
    if (auto* banner = bannerArea ? bannerArea->GetComponent<engine::LayoutElement>() : nullptr)
        banner->flexibleHeight = shown ? kBannerWithPanel : kBannerWithoutPanel;
    if (modelHandler) modelHandler->SetMenuHide(!shown);
}

void GameContext::PlayEffect(SoundCase eff) {
    if (!save || !save->IsEffectPlay()) return;
    if (eff != SoundCase::Select && eff != SoundCase::GetItem) return;
    const auto index = static_cast<std::size_t>(eff);
    if (index < audioSources.size() && audioSources[index]) audioSources[index]->Play();
}

// ---- the saved outfit on a new model -------------------------------------

void GameContext::InitItems() {
    if (!modelHandler || !save) return;
    modelHandler->AttachItem(0, "animation");
    for (int32_t pos = 0; pos < ModelHandler::kItemSlots; ++pos) {
        const ItemState* state = save->GetItemState(pos);
        if (!state || state->equipItemID == -1) continue;
        modelHandler->AttachItem(state->equipItemID, state->equipItemType);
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
    if (auto* colors = GetGameObject().GetComponent<ColorChanger>()) colors->ApplyHairPalette(*palette);
}

void GameContext::ApplyBrowPalette(int32_t paletteIndex) {
    const PaletteDB* palette = FindByIndex(StyleDB::Pallets(), paletteIndex);
    if (!palette) {
        Logger::LogWarning("No eyebrow palette with index " + std::to_string(paletteIndex) +
                           "; the eyebrow keeps its template colour");
        return;
    }
    if (auto* colors = GetGameObject().GetComponent<ColorChanger>())
        colors->SetEyebrowColor(ParseHtmlColor(palette->brow_color).value_or(kUnparsedColor));
}

// ---- the palette screen --------------------------------------------------

void GameContext::SetColorByDB(int32_t index) {
    const auto* palettes = StyleDB::Pallets();
    if (!palettes || index < 0 || index >= static_cast<int32_t>(palettes->size())) {
        Logger::LogWarning("SetColorByDB : no palette at " + std::to_string(index) +
                           "; the colours stay as they are");
        return;
    }
    const PaletteDB& palette = (*palettes)[static_cast<std::size_t>(index)];
    auto* colors = GetGameObject().GetComponent<ColorChanger>();
    if (currentColorTarget == ColorChangeTarget::Eyebrow) {
        if (colors) colors->SetEyebrowColor(ParseHtmlColor(palette.brow_color).value_or(kUnparsedColor));
        if (save) save->SetBrowPaletteIndex(index);
    } else {
        if (colors) colors->ApplyHairPalette(palette);
        if (save) save->SetHairPaletteIndex(index);
    }
    if (save) save->Save(SaveData::kSaveFileName, MainCameraPose());
}

void GameContext::ColorChanged(const glm::vec4& color) {
    auto* preview = colorPicker ? colorPicker->GetComponent<ColorPicker>() : nullptr;
    if (preview) preview->SetPreviewColor(color);
}

}  // namespace vestiqora
