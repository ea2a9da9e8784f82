// The character model's component: the scene references the character
// template supplies, the item table (the object shown at each equip
// position), and every operation that puts items on and takes them off,
// sets the face, the pose and the look-at. Colours and textures go through
// the ColorChanger on the same object.
//
// Sections: scene references; state; item table; items; animation sync;
// face, pose and look-at; hair and eyebrow colours; camera framing; layout.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/EquipPosition.h"
#include "app/styledb/CameraDB.h"
#include "engine/anim/LookAtSolver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class GameObject;
class LayoutReader;
class Texture;
}  // namespace engine

namespace vestiqora {

class CameraControl;
class ColorChanger;
class SaveData;
struct ExpressionDB;
struct ItemDB;
struct PaletteDB;

class ModelHandler : public engine::Cloneable<ModelHandler> {
public:
    using Ref = engine::Handle<engine::GameObject>;

    static constexpr std::string_view kInitialAnimation = "Run_Inplace_femaleStandard01";
    static constexpr std::string_view kBackgroundLocation = "BG_Loc";
    static constexpr std::string_view kNeckName = "Head";
    static constexpr std::string_view kBlendParameter = "Blend";
    static constexpr float kClothHeadScale = 0.9f;
    static constexpr int32_t kItemSlots = ToPos(EquipPosition::Count);
    // The hair shown in the make-up framing, so that the face is free.
    static constexpr int32_t kMakeUpHairStyle = 34;
    static constexpr int32_t kScreenShotPreset = 0;
    // The share of the screen's height, from its top, in which the room
    // shows: above the item panel, or above the tab row with the panel hidden.
    static constexpr float kSceneShownMenuShown = 0.45f;
    static constexpr float kSceneShownMenuHidden = 0.88f;
    static constexpr int32_t kMakeUpPreset = 1;
    // The framing of the shoe and sock lists.
    static constexpr int32_t kFeetPreset = 5;

    // Scene references, set on the character template.
    Ref baseBody, upperBody, lowerBody, hairTarget, shoeTarget, leftHand, rightHand, baseHead;
    Ref eye, eyeBrow, eyeLid, basePupil;
    std::shared_ptr<engine::Texture> baseLowerUnderwear, baseLowerUnderwearNaked;
    // Objects that carry the body's spring-bone colliders, in hand-over order.
    std::vector<Ref> CollidersForPhysics;
    engine::Handle<engine::LookAtSolver> lookAtHead, lookAtOuterNeck;

    // State.
    Ref background_loc;
    float shoesAngle = 0.0f;
    float headScale = 1.0f;
    Ref myNeckObject;
    std::string currentAnimName{kInitialAnimation};
    float ModelOffsetY_Animation = 0.0f;
    float ModelOffsetY_CameraMode = 0.0f;
    bool isSittingMotion = false;
    bool bOnLookAtCamera = false;
    // The lower-body texture in force: baseLowerUnderwear, or the naked
    // variant while a skirt that asks for it is worn.
    std::shared_ptr<engine::Texture> currentLowerUnderwear;

    // Item table, indexed by EquipPosition. A position outside 0..39 reads
    // none and is never written.
    engine::GameObject* GetCurrentItem(int32_t pos) const;
    void SetCurrentItem(int32_t pos, engine::GameObject* item);
    engine::GameObject* currentHair() const { return GetCurrentItem(ToPos(EquipPosition::Hair)); }
    engine::GameObject* currentHat() const { return GetCurrentItem(ToPos(EquipPosition::Hat)); }
    engine::GameObject* currentUpperCloth() const { return GetCurrentItem(ToPos(EquipPosition::UpperCloth)); }
    engine::GameObject* currentMiddleCloth() const {
        return GetCurrentItem(ToPos(EquipPosition::MiddleCloth));
    }
    engine::GameObject* currentLowerCloth() const { return GetCurrentItem(ToPos(EquipPosition::LowerCloth)); }
    engine::GameObject* currentShoe() const { return GetCurrentItem(ToPos(EquipPosition::Shoe)); }
    void SetCurrentHair(engine::GameObject* item) { SetCurrentItem(ToPos(EquipPosition::Hair), item); }
    void SetCurrentHat(engine::GameObject* item) { SetCurrentItem(ToPos(EquipPosition::Hat), item); }
    void SetCurrentUpperCloth(engine::GameObject* item) {
        SetCurrentItem(ToPos(EquipPosition::UpperCloth), item);
    }
    void SetCurrentMiddleCloth(engine::GameObject* item) {
        SetCurrentItem(ToPos(EquipPosition::MiddleCloth), item);
    }
    void SetCurrentLowerCloth(engine::GameObject* item) {
        SetCurrentItem(ToPos(EquipPosition::LowerCloth), item);
    }
    void SetCurrentShoe(engine::GameObject* item) { SetCurrentItem(ToPos(EquipPosition::Shoe), item); }
    // Destroyed at the end of the frame; none is ignored.
    void DestroyObject(engine::GameObject* object);

    // The outfit the model shows and reads: which items are worn, the palette
    // choices, where default items are recorded. The context hands it over
    // when it creates the model; without one the model reads nothing worn.
    void SetOutfit(SaveData* save);
    SaveData* Outfit() const;

    // Items. The caller records the item in the save context and takes off
    // what was worn at its position first.
    void AttachItem(int32_t itemID, std::string_view itemType);
    // The colours are the item state's; the model does not use them.
    void AttachItem(int32_t itemID, std::string_view itemType, const glm::vec4& color1,
                    const glm::vec4& color2);
    // Takes the item and the items linked to it off; the save context is the caller's.
    void RemoveItem(int32_t itemID, std::string_view itemType);
    void RemoveAll();
    void SetDefaultItem(int32_t pos);
    void SetDefaultItem();
    // True for the kinds that are always worn: replaced, never taken off.
    static bool bHasDefaultItemCategory(std::string_view itemType);
    void SetHeadScale(float scale);
    void CheckMyNeck(engine::GameObject* target);
    // "Item/" plus the folder of the record's type.
    static std::string LoadItemPath(const ItemDB& record);
    // The placed instance; nullptr (logged) when there is no template or the
    // type has no position.
    engine::GameObject* AttachModelItem(const ItemDB& record);
    void ApplyTextureItem(const ItemDB& record);

    // Animation sync: every object item plays the body's state in lockstep.
    void SyncShoesAngleAll();
    void SyncAnimationTime(engine::GameObject* object);
    void SyncAnimationAll();
    void SetAnimatorTime(engine::GameObject* target);

    // Face, pose and look-at.
    void SetFacialExpressionValue(const ExpressionDB& record);
    // Zeroes every shape of the object's own skinned mesh, then sets one
    // (none for index -1).
    static void SetBlendShapeWeight(engine::GameObject* object, int32_t index, float weight);
    static void SetDefaultExpression(engine::GameObject* object);
    // Putting on a pose: the model height, the seated flag, the animation.
    void SetPoseItem(const ItemDB& record);
    void SetAnimation(std::string_view stateName);
    void ToggleLookAtCamera(bool on);

    // Hair and eyebrow colours, on the first material of the worn hair and
    // of the eyebrow mesh.
    void SetHairShader(std::string_view colorName, const glm::vec4& color);
    void SetEyebrowColor(const glm::vec4& color);
    void ApplyHairPalette(const PaletteDB& palette);

    // Camera framing: the presets of StyleDB::CameraSettings(), placed
    // through the CameraControl on this object, in the framing of the menu
    // state; seated poses take the preset's model height.
    bool isHideMainMenu = false;
    bool prevMenuHide = false;
    int32_t curSelectedIndexCameraPreset = 0;
    std::optional<CameraDB> curSelectedCameraPreset;
    int32_t prevHairStyle = -1;
    int32_t prevHat = -1;
    // A framing put on over the user's preset while a mode or a list needs
    // it (make-up: the face; the shoe and sock lists: the feet); none when
    // the user's preset frames the model.
    std::optional<int32_t> focusPreset;
    // A preset without a record frames nothing and leaves the model where it is.
    void SetCameraPreset(int32_t index, bool resetUserSetting);
    // The user's preset: remembered, then applied with reset. It ends any
    // focus framing, which then has nothing to go back to.
    void SetCameraPreset(int32_t index);
    // Re-frames the preset in force (the focus, else the user's) for the
    // menu state, keeping the user's adjustments.
    void SetMenuHide(bool bToggle);
    // Frames preset until ClearFocusFraming; the first focus keeps the
    // user's camera to come back to.
    void SetFocusFraming(int32_t preset);
    // Back to the user's preset and adjustments, framed for the menu state
    // of now; nothing when no focus is on.
    void ClearFocusFraming();
    // The list of an item type has just opened: shoes and socks are framed
    // at the feet, and leaving them ends that framing.
    void FrameItemList(std::string_view itemType);
    void SetScreenShotMode();
    void RestoreScreenShotMode();
    void SetMakeUpMode();
    void RestoreMakeUpMode();

    // Layout fields: the scene references by field name as paths, the two
    // textures by resource name, "CollidersForPhysics" as a list of paths.
    void Read(engine::LayoutReader& reader);
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FindNeck(engine::GameObject* parent);
    void Place(engine::GameObject& instance, int32_t pos, const ItemDB& record);
    void PlaceUpperCloth(engine::GameObject& instance);
    void PlaceBackground(engine::GameObject& instance);
    void HandCollidersToSpringBones(engine::GameObject& item);
    // Shows or hides what is worn at the position of the record's add_type_1.
    void SetLinkedShown(const ItemDB& record, bool shown);
    // After an item comes off its position, the model part under it comes back.
    void ShowBarePart(int32_t pos);
    void ApplyLowerUnderwear(const std::shared_ptr<engine::Texture>& texture);
    void AttachSavedItemAt(int32_t pos);
    engine::Animator* BodyAnimator() const;
    ColorChanger* Colors() const;
    CameraControl* CameraController() const;
    // The body's height: the pose's offset, plus the preset's for seated poses.
    void ApplyModelHeight();

    std::array<Ref, kItemSlots> currentItem;
    engine::Handle<SaveData> outfit;
};

}  // namespace vestiqora
