/*
 * Fills the dressing screen in three levels: a main category creates its sub-category buttons, a
 * sub-category creates its item buttons, and an item button passes its click to the context.
 * Opening a level replaces everything below it, and the first sub-category is opened
 * automatically. The templates, atlases, save data and model handler all come from the shared
 * GameContext. At most one item button is tracked as selected, in prevTarget, and its frame sprite
 * shows it.
 */
#include "app/core/DressingPanel.h"

#include <algorithm>

#include "app/core/GameContext.h"
#include "app/core/UiObjects.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/ItemTypes.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace vestiqora {
namespace {

using engine::GameObject;
using engine::Logger;

constexpr std::string_view kMakeUp = "makeup";
constexpr std::string_view kFacial = "facial";
constexpr std::string_view kEyeball = "eyeball";
constexpr std::string_view kUnmarkedFrame = "Img_UI_Backboard01";
constexpr std::string_view kMarkedFrame = "Img_UI_Backboard02";

// Make-up and face icons live in the second icon atlas.
bool UsesSecondIconAtlas(std::string_view itemType) {
    // A type that ItemTypes does not know falls back to the first atlas.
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
    // Relies on the template's layout: child 0 is the frame. A null button, a missing child or a
    // missing image is ignored, so callers can pass a handle's result unchecked.
    auto* frame = button ? button->Child(0) : nullptr;
    if (auto* image = frame ? frame->GetComponent<engine::Image>() : nullptr)
        image->SetSprite(atlas, std::string(sprite));
}

}  // namespace

DressingPanel::DressingPanel(GameContext& owner) : context(owner) {}

// ---- main and sub-categories ---------------------------------------------

void DressingPanel::HandleMainCategory(const std::string& itemType) {
    context.PlayEffect(SoundCase::Select);
    // The flag is true while the model is in make-up mode. Leaving is handled before the checks
    // below, so even an empty or unknown category restores the model.
    if (itemType != kMakeUp && isExitFromMakeUpMode) {
        if (context.modelHandler) context.modelHandler->RestoreMakeUpMode();
        isExitFromMakeUpMode = false;
    }
    Logger::Log("MainCategory Changed To :" + itemType);
    if (itemType.empty()) return;
    const auto subCategories = ItemTypes::InMainCategory(itemType);
    if (subCategories.empty()) return;
    SetSubCategory(subCategories);
    if (itemType != kMakeUp) return;
    isExitFromMakeUpMode = true;
    if (context.modelHandler) context.modelHandler->SetMakeUpMode();
}

void DressingPanel::SetSubCategory(const std::vector<std::string>& itemTypes) {
    // The handles are dropped before the template check, so a missing template leaves an empty
    // list and not stale entries.
    for (auto& button : subCategoryButtons) context.GetHost().Destroy(button.Get());
    subCategoryButtons.clear();
    if (!context.subCategoryButtonTemplate) {
        Logger::LogError("SetSubCategory: no subCategoryButtonTemplate");
        return;
    }
    for (const auto& type : itemTypes) subCategoryButtons.emplace_back(MakeSubCategoryButton(type));
    if (itemTypes.empty()) return;
    // Called directly so that the item list is filled even when the button has no Toggle. The
    // return above protects front() on an empty list.
    HandleSubCategory(itemTypes.front());
    if (auto* toggle = subCategoryButtons.front()->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
}

GameObject* DressingPanel::MakeSubCategoryButton(const std::string& type) {
    auto* button =
        context.GetHost().Instantiate(*context.subCategoryButtonTemplate, context.subCategoryPanel.Get());
    // Named after what they open, so that scripts can tap them by name.
    button->SetName("SubCategory " + type);
    button->SetActive(true);
    button->GetTransform().SetLocalScale(glm::vec3(1.0f));
    auto* image = OwnImage(*button);
    // A type without a category record keeps the template's sprites, but its button still opens
    // the sub-category.
    const CategoryDB* category = StyleDB::GetCategory(type);
    if (image && category) {
        image->SetSprite(context.uiAtlas, category->deselet_img);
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
    toggle->SetGroup(context.subCategoryPanel ? context.subCategoryPanel->GetComponent<engine::ToggleGroup>()
                                              : nullptr);
    return button;
}

void DressingPanel::HandleSubCategory(const std::string& category) {
    Logger::Log("SubCategory Changed To :" + category);
    // Forgotten first, because the button it refers to is about to be destroyed. The order below
    // matters as well: the worn item can be marked only once the new buttons exist.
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
    if (context.modelHandler) context.modelHandler->FrameItemList(category);
}

void DressingPanel::ClearItemButtons() {
    for (auto& handle : itemButtons) {
        auto* button = handle.Get();
        if (!button) continue;
        // Detached first, so the old button leaves the item panel without depending on when
        // Destroy takes effect. Its click listeners go too, so it can no longer report a click for
        // the former list.
        button->SetParent(nullptr, false);
        if (auto* click = button->GetComponent<engine::Button>()) click->onClick.RemoveAllListeners();
        SetFrame(button, context.uiAtlas, kUnmarkedFrame);
        context.GetHost().Destroy(button);
    }
    itemButtons.clear();
}

void DressingPanel::MakeExpressionButtons() {
    if (const auto* expressions = StyleDB::Expressions())
        for (const auto& record : *expressions)
            MakeItemButton(std::string(kFacial), record.index, record.icon_name, record.buy_type,
                           record.price);
}

void DressingPanel::MakeEyeballButtons() {
    if (const auto* eyeballs = StyleDB::Eyeballs())
        for (const auto& record : *eyeballs)
            MakeItemButton(std::string(kEyeball), record.index, record.icon_name, 0, 0);
}

void DressingPanel::MakeItemButtons(const std::string& category) {
    const auto* records = StyleDB::GetItemDBList(category);
    if (!records) return;
    for (const auto& record : *records) {
        // The list may hold records of another type; these are logged and get no button.
        if (record.type != category) {
            Logger::Log("Pass to Make Item Button : " + record.type + " , " + std::to_string(record.index));
            continue;
        }
        MakeItemButton(record.type, record.index, record.icon_name, record.buy_type, record.price);
    }
}

void DressingPanel::MarkWornItemAgain() {
    if (prevTarget) SetFrame(prevTarget.Get(), context.uiAtlas, kUnmarkedFrame);
    // Has to be cleared before marking, because SetSelectItemButton leaves a target that equals
    // prevTarget unmarked.
    prevTarget = nullptr;
    MarkWornItemButton(itemCategoryFilter);
}

void DressingPanel::MarkWornItemButton(const std::string& category) {
    const ItemState* state =
        context.save ? context.save->GetItemState(SaveData::ItemTypeToPos(category)) : nullptr;
    // An equipItemID of -1 means nothing is worn in this position, so no button gets the mark.
    if (!state || state->equipItemID == -1) return;
    for (const auto& button : itemButtons) {
        // Buttons are matched by the index in their StyleDB tag, which MakeItemButton writes, and
        // not by name or place in the list.
        const auto* tag = button ? button->GetComponent<StyleDB>() : nullptr;
        if (tag && tag->itemIndex == state->equipItemID) SetSelectItemButton(button.Get());
    }
}

// ---- item buttons ----------------------------------------------------------

void DressingPanel::MakeItemButton(const std::string& itemType, int32_t itemIndex,
                                   const std::string& icon_name, int32_t /*buy_type*/, int32_t /*price*/) {
    if (!context.equipItemButtonTemplate) {
        Logger::LogError("MakeItemButton: no equipItemButtonTemplate");
        return;
    }
    auto* button =
        context.GetHost().Instantiate(*context.equipItemButtonTemplate, context.itemButtonContent.Get());
    button->SetName("Item " + itemType + " " + std::to_string(itemIndex));
    button->SetActive(true);
    auto& transform = button->GetTransform();
    transform.SetLocalScale(glm::vec3(1.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* tag = button->GetComponent<StyleDB>();
    // The template may already carry a tag, which is then reused, so each button ends up with this
    // item's index and type.
    if (!tag) tag = &button->AddComponent<StyleDB>();
    tag->itemIndex = itemIndex;
    tag->itemType = itemType;
    if (auto* icon = OwnImage(*button))
        icon->SetSprite(UsesSecondIconAtlas(itemType) ? context.iconAtlas2 : context.iconAtlas, icon_name);
    ShowObject(button->Child(1), false);
    if (auto* click = button->GetComponent<engine::Button>()) {
        // The click goes to the context first, and that may affect the buttons. The handle gives
        // null if this one is gone by then, which SetSelectItemButton accepts.
        const engine::Handle<GameObject> self(button);
        click->onClick.AddListener([this, itemIndex, itemType, self] {
            context.ItemButtonClicked(itemIndex, itemType);
            SetSelectItemButton(self.Get());
        });
    }
    itemButtons.emplace_back(button);
}

void DressingPanel::SetSelectItemButton(GameObject* target) {
    // Moves the mark from the old button to the new one. With A selected, a call for B restores
    // A's plain frame and marks B; a null target only removes the mark.
    if (prevTarget) SetFrame(prevTarget.Get(), context.uiAtlas, kUnmarkedFrame);
    if (target != prevTarget.Get()) SetFrame(target, context.uiAtlas, kMarkedFrame);
    prevTarget = target;
}

}  // namespace vestiqora
