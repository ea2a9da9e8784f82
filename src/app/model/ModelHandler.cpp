/*
 * Dresses, poses and frames the model. AttachItem looks a record up by id and type and sends it
 * down one route: face, pupil, texture, colour, pose or model file. A model file is instantiated
 * by AttachModelItem, hung on its target by Place and brought into step with the body by
 * SyncAnimationTime; RemoveItem takes it off and shows the bare part again. currentItem tracks the
 * object worn at each position, while the saved outfit is only read by these two. Camera presets
 * are chosen by index, and a focus preset overrides the user's choice while it is set.
 */
#include "app/model/ModelHandler.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "app/camera/CameraControl.h"
#include "app/model/ColorChanger.h"
#include "app/model/HtmlColor.h"
#include "app/model/MaterialLookup.h"
#include "app/model/PhysicalBoneCollider.h"
#include "app/model/PhysicalBoneManager.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/ItemTypes.h"
#include "app/styledb/StyleDB.h"
#include "engine/anim/Animator.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"

namespace vestiqora {

using engine::GameObject;
using engine::Logger;

namespace {

constexpr std::string_view kFacial = "facial";
constexpr std::string_view kEyeball = "eyeball";
constexpr std::string_view kAnimation = "animation";
constexpr std::string_view kHair = "hair";
constexpr std::string_view kSkirts = "skirts";
constexpr std::string_view kShoes = "shoes";
constexpr std::string_view kSocks = "socks";
// A special value of add_index_1: the item attaches nothing further, but hides the object worn at
// the position of add_type_1 until it is taken off.
constexpr int32_t kLinkHidesWorn = -2;

struct DefaultItem {
    EquipPosition position;
    std::string_view type;
    int32_t id;
};

// Positions missing here, such as UpperCloth and Shoe, have no default, and SetDefaultItem leaves
// them as they are. An id counts only together with its type: 0 stands here for several different
// items.
constexpr DefaultItem kDefaultItems[] = {
    {EquipPosition::Hair, "hair", 34},          {EquipPosition::LowerCloth, "skirts", 158},
    {EquipPosition::Eyebrow, "eyebrow", 7},     {EquipPosition::Mascara, "mascara", 268},
    {EquipPosition::Eyeshadow, "eyeshadow", 0}, {EquipPosition::Cheek, "cheek", 2},
    {EquipPosition::Lens, "lens", 41},          {EquipPosition::Lips, "lips", 8},
    {EquipPosition::Tatoo, "tatoo", 6},         {EquipPosition::Facial, "facial", 0},
    {EquipPosition::Animation, "animation", 0}, {EquipPosition::UnderWear, "underwear", 49},
    {EquipPosition::Skin, "skin", 0},           {EquipPosition::EyeshadowColor, "eyeshadow_color", 8},
    {EquipPosition::Eyeball, "eyeball", 0},     {EquipPosition::CheekColor, "cheek_color", 20},
    {EquipPosition::Background, "bg", 4},
};

// A skirt whose tex_name is set asks for the naked lower body while worn.
bool AsksForNakedLowerBody(const ItemDB& record) {
    // Both an empty name and the literal text "null" count as not set.
    return !record.tex_name.empty() && record.tex_name != "null";
}

template <class Record>
const Record* FindByIndex(const std::vector<Record>* list, int32_t index) {
    // Compares the record's own index field, not its place in the list. The result points into the
    // list, so it is valid only as long as the list is unchanged.
    if (!list) return nullptr;
    const auto it = std::ranges::find(*list, index, &Record::index);
    return it == list->end() ? nullptr : &*it;
}

bool SavedAt(SaveData* save, int32_t pos) { return save && save->IsEquipedPos(pos); }

glm::vec3 WorldScale(const engine::Transform& transform) {
    const glm::mat4 m = transform.LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

enum class Scale { Unit, KeepWorld };

// Re-parents keeping the world position and rotation; the scale becomes
// (1, 1, 1) or keeps its world size.
void Reparent(GameObject& object, GameObject* parent, Scale scale) {
    // Has to be measured before SetParent, which changes the chain of scales above the object.
    const glm::vec3 worldScale = WorldScale(object.GetTransform());
    object.SetParent(parent, true);
    if (scale == Scale::Unit) {
        object.GetTransform().SetLocalScale(glm::vec3(1.0f));
        return;
    }
    // The local scale is the world size divided by the parent's: size 2 under a parent of scale 4
    // gives 0.5. A parent axis of 0 would divide by zero, so the local scale is then left as
    // SetParent made it.
    const glm::vec3 parentScale = parent ? WorldScale(parent->GetTransform()) : glm::vec3(1.0f);
    if (parentScale.x != 0.0f && parentScale.y != 0.0f && parentScale.z != 0.0f)
        object.GetTransform().SetLocalScale(worldScale / parentScale);
}

}  // namespace

// Item table.

GameObject* ModelHandler::GetCurrentItem(int32_t pos) const {
    // The range check here and in SetCurrentItem lets callers pass on what ItemTypeToPos gives
    // without testing it: a position outside the table reads as empty and is not written.
    if (pos < 0 || pos >= kItemSlots) return nullptr;
    return currentItem[static_cast<std::size_t>(pos)].Get();
}

void ModelHandler::SetCurrentItem(int32_t pos, GameObject* item) {
    if (pos < 0 || pos >= kItemSlots) return;
    currentItem[static_cast<std::size_t>(pos)] = item;
}

void ModelHandler::DestroyObject(GameObject* object) {
    if (object) GetHost().Destroy(object);
}

// Items.

void ModelHandler::AttachItem(int32_t itemID, std::string_view itemType, const glm::vec4&, const glm::vec4&) {
    AttachItem(itemID, itemType);
}

// Puts one item on, then follows its link. Facial and eyeball have tables of their own and return
// before record is tested. Texture and colour kinds only write to materials and animation changes
// the pose; anything else must load as a model, and if that fails the link and the hair palette
// are skipped. The method calls itself for links, and the chain ends at a negative add_index_1, so
// the tables must not link items in a circle.
void ModelHandler::AttachItem(int32_t itemID, std::string_view itemType) {
    const ItemDB* record = StyleDB::GetItemDB(itemID, itemType);
    if (itemType == kFacial) {
        if (const auto* expression = FindByIndex(StyleDB::Expressions(), itemID))
            SetFacialExpressionValue(*expression);
        return;
    }
    if (itemType == kEyeball) {
        const auto* sight = FindByIndex(StyleDB::Eyeballs(), itemID);
        if (auto* colors = Colors(); sight && colors)
            colors->ApplyEyeSight(sight->tiling_x, sight->tiling_y, sight->offset_x, sight->offset_y);
        return;
    }
    if (!record) return;

    const bool textureKind = StyleDB::IsTextureType(itemType);
    const bool colorKind = StyleDB::IsColorType(itemType);
    if (textureKind) {
        ApplyTextureItem(*record);
    } else if (itemType == kSkirts && AsksForNakedLowerBody(*record)) {
        // Set before the skirt is attached below, because Place puts currentLowerUnderwear on the
        // new object.
        currentLowerUnderwear = baseLowerUnderwearNaked;
        ApplyLowerUnderwear(currentLowerUnderwear);
    }
    if (colorKind) {
        // A colour text that does not parse is logged and leaves the colour shown as it was; the
        // link below is still followed.
        if (const auto color = ParseHtmlColor(record->color)) {
            if (auto* colors = Colors()) colors->ApplyColor(SaveData::ItemTypeToPos(record->type), *color);
        } else {
            Logger::LogError("Color Parsing Error : " + record->color);
        }
    }
    if (itemType == kAnimation)
        SetPoseItem(*record);
    else if (!colorKind && !textureKind && !AttachModelItem(*record))
        return;

    // An add_index_1 of 12 attaches item 12 of add_type_1, -2 hides what is worn at that type's
    // position, and -1 does neither.
    if (record->add_index_1 >= 0)
        AttachItem(record->add_index_1, record->add_type_1);
    else if (record->add_index_1 == kLinkHidesWorn && !textureKind)
        SetLinkedShown(*record, false);

    // New hair comes with the colours of its own material, so the saved palette has to be put on
    // each time hair is attached.
    if (itemType == kHair) {
        auto* save = Outfit();
        if (const auto* palette = save ? FindByIndex(StyleDB::Pallets(), save->HairPaletteIndex()) : nullptr)
            ApplyHairPalette(*palette);
    }
}

// Takes an item off and walks the links that AttachItem followed, one item per turn. What is
// destroyed is found by the type's position, not by itemID; the id serves only to find the record
// and its link. An id without a record therefore still clears the position, and the walk ends
// there.
void ModelHandler::RemoveItem(int32_t itemID, std::string_view itemType) {
    std::string type(itemType);
    const ItemDB* record = nullptr;
    while (true) {
        const int32_t pos = SaveData::ItemTypeToPos(type);
        if (!StyleDB::IsTextureType(type)) DestroyObject(GetCurrentItem(pos));
        // The slot is emptied before ShowBarePart, which may run SyncShoesAngleAll over
        // currentItem and must not meet the object just destroyed.
        SetCurrentItem(pos, nullptr);
        ShowBarePart(pos);
        record = StyleDB::GetItemDB(itemID, type);
        if (!record) return;
        if (record->add_index_1 < 0) break;
        itemID = record->add_index_1;
        type = record->add_type_1;
    }
    // record and type now belong to the last item of the chain, the one whose negative link ended
    // the loop, which need not be the item asked for.
    if (record->add_index_1 == kLinkHidesWorn) {
        if (!StyleDB::IsTextureType(type)) SetLinkedShown(*record, true);
    } else if (type == kSkirts && AsksForNakedLowerBody(*record)) {
        currentLowerUnderwear = baseLowerUnderwear;
        ApplyLowerUnderwear(baseLowerUnderwear);
    }
}

// Goes by the saved outfit rather than by currentItem, so without an outfit it does nothing. An
// equipItemID of -1 marks an empty position. The saved state is not cleared, so the same outfit
// can be put on again.
void ModelHandler::RemoveAll() {
    auto* save = Outfit();
    if (!save) return;
    for (int32_t pos = 0; pos < kItemSlots; ++pos) {
        const ItemState* state = save->GetItemState(pos);
        if (state && state->equipItemID != -1) RemoveItem(state->equipItemID, state->equipItemType);
    }
}

// Saves the default first and attaches it afterwards, because attaching reads the outfit back: the
// palette index must already be 0 when AttachItem tints the new hair. Without an outfit, or for a
// position with no default, nothing changes.
void ModelHandler::SetDefaultItem(int32_t pos) {
    const auto it =
        std::ranges::find(kDefaultItems, pos, [](const DefaultItem& d) { return ToPos(d.position); });
    auto* save = Outfit();
    if (it == std::end(kDefaultItems) || !save) return;
    if (it->position == EquipPosition::Hair) save->SetHairPaletteIndex(0);
    save->SetEquipItem(it->id, it->type);
    AttachItem(it->id, it->type);
}

void ModelHandler::SetDefaultItem() {
    for (int32_t pos = 0; pos < kItemSlots; ++pos) SetDefaultItem(pos);
}

// Compares EquipPosition numbers, so it depends on the order of the enum: a position inserted
// between Eyebrow and Tatoo, or between Facial and EyeshadowColor, counts as well. kDefaultItems
// is not consulted, so a change to one may need a change to the other.
bool ModelHandler::bHasDefaultItemCategory(std::string_view itemType) {
    const int32_t p = SaveData::ItemTypeToPos(itemType);
    return (p >= ToPos(EquipPosition::Eyebrow) && p <= ToPos(EquipPosition::Tatoo)) ||
           (p >= ToPos(EquipPosition::Facial) && p <= ToPos(EquipPosition::EyeshadowColor)) ||
           p == ToPos(EquipPosition::Eyeball) || p == ToPos(EquipPosition::CheekColor);
}

// Scales the neck object of the worn upper cloth and the parent of hairTarget alike, so that hair
// and hats hung on hairTarget grow with the head. For a new cloth CheckMyNeck must run first, or
// the scale would miss its neck.
void ModelHandler::SetHeadScale(float scale) {
    headScale = scale;
    const glm::vec3 uniform(scale);
    if (myNeckObject) myNeckObject->GetTransform().SetLocalScale(uniform);
    if (hairTarget && hairTarget->Parent()) hairTarget->Parent()->GetTransform().SetLocalScale(uniform);
}

void ModelHandler::CheckMyNeck(GameObject* target) {
    myNeckObject = nullptr;
    FindNeck(target);
}

// Later subtrees win: a "Head" found deep in an earlier child is replaced by
// one found in a later child, the rule the content's tops are made for.
void ModelHandler::FindNeck(GameObject* parent) {
    if (!parent) return;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        GameObject* child = parent->Child(i);
        if (child->Name() == kNeckName) {
            myNeckObject = child;
            // Ends the search only among the children at this level; the caller one level up goes
            // on to its next child and may overwrite the find.
            return;
        }
        FindNeck(child);
    }
}

std::string ModelHandler::LoadItemPath(const ItemDB& record) {
    const ItemType* known = ItemTypes::Find(record.type);
    if (!known || known->folder.empty()) {
        Logger::LogError("ItemType Path is not defined : " + record.type);
        return "Item/";
    }
    // Callers append the file name directly, with no slash in between, so the separator has to
    // come from the folder text in the table.
    return "Item/" + std::string(known->folder);
}

GameObject* ModelHandler::AttachModelItem(const ItemDB& record) {
    const std::string path = LoadItemPath(record) + record.prefab_name;
    // Loaded before the old object is destroyed, so a missing file leaves what is worn at the
    // position in place.
    const auto original = GetHost().Resources().LoadTemplate(path);
    if (!original) {
        Logger::LogError("Resource with path : " + path + "is null");
        Logger::LogError("Attach item failed with id :" + std::to_string(record.index) +
                         " type : " + record.type);
        return nullptr;
    }
    const int32_t pos = SaveData::ItemTypeToPos(record.type);
    if (pos < 0 || pos >= kItemSlots) return nullptr;
    // An object still tracked at the position (content whose link lands on a
    // worn position) would otherwise stay in the scene with no way to take
    // it off.
    DestroyObject(GetCurrentItem(pos));
    GameObject* instance = GetHost().Instantiate(*original);
    // The slot is filled before the object is placed and posed: SyncAnimationAll reaches worn
    // objects only through currentItem, so an object not yet entered would miss its start.
    SetCurrentItem(pos, instance);
    Place(*instance, pos, record);
    SyncAnimationTime(instance);
    AttachSavedItemAt(ToPos(EquipPosition::Skin));
    return instance;
}

// Chooses the parent by position. Unit lets the target alone decide the size, while KeepWorld
// keeps the size the object was made with, whatever scale the parent has. The world position that
// Reparent keeps does not last: SyncAnimationTime, called next by AttachModelItem, sets the local
// position and rotation to zero, so the item ends up at its parent's origin.
void ModelHandler::Place(GameObject& instance, int32_t pos, const ItemDB& record) {
    switch (static_cast<EquipPosition>(pos)) {
        case EquipPosition::Hair:
        case EquipPosition::Hat:
            Reparent(instance, hairTarget.Get(), Scale::Unit);
            HandCollidersToSpringBones(instance);
            break;
        case EquipPosition::UpperCloth:
            PlaceUpperCloth(instance);
            break;
        case EquipPosition::LowerCloth:
            // The bare part is hidden, not destroyed, because ShowBarePart has to bring it back
            // when the cloth comes off.
            if (lowerBody) lowerBody->SetActive(false);
            Reparent(instance, baseBody.Get(), Scale::Unit);
            ApplyLowerUnderwear(currentLowerUnderwear);
            break;
        case EquipPosition::Shoe:
            Reparent(instance, shoeTarget.Get(), Scale::Unit);
            // Only stored here; SyncAnimationTime, which follows Place, hands it to the animators
            // of the body and the worn objects.
            shoesAngle = record.offset_y;
            break;
        case EquipPosition::Glasses:
        case EquipPosition::Earring:
            Reparent(instance, baseHead.Get(), Scale::Unit);
            break;
        case EquipPosition::BraceletLeft:
            Reparent(instance, leftHand.Get(), Scale::Unit);
            break;
        case EquipPosition::BraceletRight:
            Reparent(instance, rightHand.Get(), Scale::Unit);
            break;
        case EquipPosition::Background:
            PlaceBackground(instance);
            break;
        default:
            Reparent(instance, baseBody.Get(), Scale::KeepWorld);
            break;
    }
}

void ModelHandler::PlaceUpperCloth(GameObject& instance) {
    if (upperBody) upperBody->SetActive(false);
    Reparent(instance, baseBody.Get(), Scale::KeepWorld);
    // Must come before the look-at solver and SetHeadScale below, which both use the neck it
    // finds. For a cloth with no object of that name myNeckObject is empty, and the old cloth's
    // neck is not kept.
    CheckMyNeck(&instance);
    if (lookAtOuterNeck) lookAtOuterNeck->head = myNeckObject;
    // The bare upper body is hidden now; the cloth's skin part shows the underwear.
    if (SavedAt(Outfit(), ToPos(EquipPosition::UnderWear))) {
        const ItemState* state = Outfit()->GetItemState(ToPos(EquipPosition::UnderWear));
        if (const auto* underwear = StyleDB::GetItemDB(state->equipItemID, state->equipItemType))
            ApplyTextureItem(*underwear);
    }
    SetHeadScale(kClothHeadScale);
}

void ModelHandler::PlaceBackground(GameObject& instance) {
    // Start looks the location up too, but the saved outfit can put a background on before the
    // first frame, when Start has not run yet.
    if (!background_loc) {
        Logger::LogError("can't find background location!");
        background_loc = GetHost().Find(kBackgroundLocation);
    }
    Reparent(instance, background_loc.Get(), Scale::KeepWorld);
    if (auto* camera = CameraController()) {
        camera->Subject = hairTarget;
        camera->Ground = shoeTarget;
        camera->SetBackdrop(&instance);
    }
}

// Hair and hats stay out of the body and are not blown about.
void ModelHandler::HandCollidersToSpringBones(GameObject& item) {
    // A model file's components sit on its own root node, one level below
    // the item object, so every manager of the item is looked for.
    for (auto* manager : item.GetComponentsInChildren<PhysicalBoneManager>(true)) {
        manager->receiveWind = false;
        for (const auto& holder : CollidersForPhysics)
            if (auto* collider = holder ? holder->GetComponent<PhysicalBoneCollider>() : nullptr)
                manager->addGlobalCollider(collider);
    }
}

// The object is only switched, not taken off, so it keeps its slot and SetLinkedShown can show it
// again later.
void ModelHandler::SetLinkedShown(const ItemDB& record, bool shown) {
    GameObject* linked = GetCurrentItem(SaveData::ItemTypeToPos(record.add_type_1));
    if (!linked) return;
    linked->SetActive(shown);
    // The pose may have changed while the object was hidden, so it is put back in step; this
    // restarts the animation of the body and the other worn objects as well.
    if (shown) SyncAnimationTime(linked);
}

void ModelHandler::ShowBarePart(int32_t pos) {
    switch (static_cast<EquipPosition>(pos)) {
        case EquipPosition::UpperCloth:
            if (upperBody) upperBody->SetActive(true);
            // The neck belonged to the cloth that was just destroyed, so neither the head scale
            // nor the look-at solver may keep it.
            myNeckObject = nullptr;
            if (lookAtOuterNeck) lookAtOuterNeck->head = nullptr;
            break;
        case EquipPosition::Shoe:
            shoesAngle = 0.0f;
            // No new object follows here to trigger a sync, so the angle of 0 is sent to the
            // animators directly.
            SyncShoesAngleAll();
            break;
        case EquipPosition::LowerCloth:
            if (lowerBody) lowerBody->SetActive(true);
            ApplyLowerUnderwear(currentLowerUnderwear);
            break;
        case EquipPosition::Background:
            if (auto* camera = CameraController()) camera->SetBackdrop(nullptr);
            break;
        default:
            break;
    }
}

void ModelHandler::ApplyLowerUnderwear(const std::shared_ptr<engine::Texture>& texture) {
    // Sent under the LowerCloth position, for which ApplyTexture writes both the bare lower body
    // and the skin material of the worn cloth. Calling it again with the same texture is harmless.
    if (auto* colors = Colors()) colors->ApplyTexture(ToPos(EquipPosition::LowerCloth), texture);
}

void ModelHandler::ApplyTextureItem(const ItemDB& record) {
    auto texture = GetHost().Resources().Load<engine::Texture>(LoadItemPath(record) + record.tex_name);
    if (auto* colors = Colors())
        colors->ApplyTexture(SaveData::ItemTypeToPos(record.type), std::move(texture));
}

// Re-applies the saved item of a position (the skin colour reaches a new
// object's skin parts this way).
void ModelHandler::AttachSavedItemAt(int32_t pos) {
    if (!SavedAt(Outfit(), pos)) return;
    const ItemState* state = Outfit()->GetItemState(pos);
    AttachItem(state->equipItemID, state->equipItemType);
}

// Animation sync.

engine::Animator* ModelHandler::BodyAnimator() const {
    return baseBody ? baseBody->GetComponent<engine::Animator>() : nullptr;
}

// Changes only the blend value and leaves the running animation where it is, unlike
// SetAnimatorTime, which starts it over.
void ModelHandler::SyncShoesAngleAll() {
    if (auto* body = BodyAnimator()) body->SetFloat(kBlendParameter, shoesAngle);
    for (const auto& item : currentItem)
        if (auto* animator = item ? item->GetComponent<engine::Animator>() : nullptr)
            animator->SetFloat(kBlendParameter, shoesAngle);
}

void ModelHandler::SetAnimatorTime(GameObject* target) {
    auto* animator = target ? target->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    // Starts the current state at time 0. The body and each worn object have animators of their
    // own, so they stay together only if they are started at the same time; Evaluate then poses
    // them at once instead of at the next update.
    animator->Play(currentAnimName, 0, 0.0f);
    animator->SetFloat(kBlendParameter, shoesAngle);
    animator->Evaluate();
}

void ModelHandler::SyncAnimationAll() {
    for (const auto& item : currentItem) SetAnimatorTime(item.Get());
}

// Only object has its offset from the parent cleared, but the restart covers the body and the
// other worn objects too: a new item started alone would run out of step with them. A null object
// skips the restart as well.
void ModelHandler::SyncAnimationTime(GameObject* object) {
    if (!object) return;
    object->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    object->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    SetAnimatorTime(baseBody.Get());
    SyncAnimationAll();
}

// Face, pose and look-at.

void ModelHandler::SetFacialExpressionValue(const ExpressionDB& record) {
    SetBlendShapeWeight(eye.Get(), record.eye, static_cast<float>(record.eye_value));
    SetBlendShapeWeight(eyeBrow.Get(), record.eyebrow, static_cast<float>(record.eyebrow_value));
    SetBlendShapeWeight(eyeLid.Get(), record.eyelashes, static_cast<float>(record.eyelashes_value));
    SetBlendShapeWeight(baseHead.Get(), record.mouth, static_cast<float>(record.mouth_value));
}

void ModelHandler::SetBlendShapeWeight(GameObject* object, int32_t index, float weight) {
    auto* renderer = object ? object->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!renderer) return;
    // The shapes go back to 0 first, so that one expression does not add to the last. With an
    // index of -1 that is the whole effect, and this part of the face stays neutral.
    SetDefaultExpression(object);
    if (index != -1) renderer->SetBlendShapeWeight(index, weight);
}

void ModelHandler::SetDefaultExpression(GameObject* object) {
    auto* renderer = object ? object->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!renderer) return;
    for (int shape = 0; shape < renderer->BlendShapeCount(); ++shape)
        renderer->SetBlendShapeWeight(shape, 0.0f);
}

void ModelHandler::SetPoseItem(const ItemDB& record) {
    ModelOffsetY_Animation = record.offset_y;
    // These two records are the sitting poses, and only for them does ApplyModelHeight add the
    // height of the camera preset. A new sitting pose has to be added here.
    isSittingMotion = record.index == 5 || record.index == 6;
    ApplyModelHeight();
    SetAnimation(record.prefab_name);
}

void ModelHandler::ApplyModelHeight() {
    if (!baseBody) return;
    const glm::vec3 position = baseBody->GetTransform().Position();
    // Computed afresh from the two offsets instead of being added to the present height, so
    // repeated calls from pose and camera changes do not pile up. With offsets of 0.1 and 0.05 a
    // sitting pose stands at 0.15, any other at 0.1.
    const float height = ModelOffsetY_Animation + (isSittingMotion ? ModelOffsetY_CameraMode : 0.0f);
    baseBody->GetTransform().SetPosition({position.x, height, position.z});
}

void ModelHandler::SetAnimation(std::string_view stateName) {
    // Remembered because SetAnimatorTime starts objects attached later in the same state.
    currentAnimName = std::string(stateName);
    if (auto* body = BodyAnimator()) body->Play(currentAnimName, -1, 0.0f);
    SyncAnimationAll();
}

void ModelHandler::ToggleLookAtCamera(bool on) {
    bOnLookAtCamera = on;
    engine::LookAtSolver* solvers[] = {lookAtHead.Get(), lookAtOuterNeck.Get()};
    if (!on) {
        for (auto* solver : solvers)
            if (solver) solver->SetEnabled(false);
        return;
    }
    // Looked up at each switch-on, so the solvers follow the camera that is the main one at that
    // moment.
    auto* camera = engine::Camera::Main(GetHost());
    for (auto* solver : solvers) {
        if (!solver) continue;
        solver->target = camera ? &camera->GetGameObject() : nullptr;
        solver->SetEnabled(true);
    }
}

// Hair and eyebrow colours.

void ModelHandler::SetHairShader(std::string_view colorName, const glm::vec4& color) {
    // Reaches only the hair worn now and stores nothing, which is why AttachItem applies the
    // palette again to new hair.
    if (auto* material = FirstMaterial(currentHair())) material->SetColor(colorName, color);
}

void ModelHandler::SetEyebrowColor(const glm::vec4& color) {
    if (auto* material = FirstMaterial(eyeBrow.Get())) material->SetColor("_Color", color);
}

void ModelHandler::ApplyHairPalette(const PaletteDB& palette) {
    const auto parse = [](const std::string& text) { return ParseHtmlColor(text).value_or(kUnparsedColor); };
    const glm::vec4 shade = parse(palette.hair_color2);
    SetHairShader("_Color", parse(palette.hair_color));
    SetHairShader("_Color2", shade);
    SetHairShader("_RimColor", parse(palette.hair_rimColor));
    SetHairShader("_SpecularColor", parse(palette.hair_specularColor));
    // The outline is the second hair colour with each channel a tenth darker, and opaque: 0.8
    // becomes 0.72.
    SetHairShader("_ASEOutlineColor",
                  {shade.r - shade.r * 0.1f, shade.g - shade.g * 0.1f, shade.b - shade.b * 0.1f, 1.0f});
}

ColorChanger* ModelHandler::Colors() const { return GetComponent<ColorChanger>(); }

// Camera framing.

CameraControl* ModelHandler::CameraController() const { return GetComponent<CameraControl>(); }

// Frames with the preset's second set of values while the main menu is hidden and with the first
// set while it is shown. An unknown index clears curSelectedCameraPreset but leaves the camera and
// the model's height alone. The index is not stored as the user's choice here; the one-argument
// form does that, so focus and screenshot framing can pass through without losing it.
void ModelHandler::SetCameraPreset(int32_t index, bool resetUserSetting) {
    const auto& presets = StyleDB::CameraSettings();
    const auto it = std::ranges::find(presets, index, &CameraDB::index);
    if (it == presets.end()) {
        curSelectedCameraPreset.reset();
        return;
    }
    curSelectedCameraPreset = *it;
    const CameraDB& preset = *it;
    const bool hidden = isHideMainMenu;
    const glm::vec3 offset = hidden ? glm::vec3(preset.pos_x2, preset.pos_y2, preset.pos_z2)
                                    : glm::vec3(preset.pos_x1, preset.pos_y1, preset.pos_z1);
    if (auto* camera = CameraController()) {
        camera->ShownHeight = hidden ? kSceneShownMenuHidden : kSceneShownMenuShown;
        camera->SetCamera(offset, hidden ? preset.orbiterHeight2_y : preset.orbiterHeight1_y,
                          resetUserSetting);
    }
    // Stored for standing poses too, although ApplyModelHeight leaves it out for them, so that a
    // sitting pose chosen later already has it.
    ModelOffsetY_CameraMode = hidden ? preset.modelHeight2_y : preset.modelHeight1_y;
    ApplyModelHeight();
}

// The user's own choice. It ends a focus framing without restoring the backed-up camera, since the
// new preset replaces that view anyway.
void ModelHandler::SetCameraPreset(int32_t index) {
    curSelectedIndexCameraPreset = index;
    focusPreset.reset();
    SetCameraPreset(index, true);
}

void ModelHandler::SetMenuHide(bool bToggle) {
    isHideMainMenu = bToggle;
    // The menu state selects the other set of preset values, so the preset in force is applied
    // again, the focus one if there is one. false asks the camera not to reset the user's setting.
    SetCameraPreset(focusPreset.value_or(curSelectedIndexCameraPreset), false);
}

void ModelHandler::SetFocusFraming(int32_t preset) {
    // Backed up only when no focus is in force: moving from one focus to another would otherwise
    // replace the user's view with that of the first focus.
    if (auto* camera = CameraController(); camera && !focusPreset) camera->BackupCamera();
    focusPreset = preset;
    SetCameraPreset(preset, true);
}

void ModelHandler::ClearFocusFraming() {
    if (!focusPreset) return;
    focusPreset.reset();
    if (auto* camera = CameraController()) camera->RestoreCamera();
    // Applied again after the restore because the menu may have been hidden or shown during the
    // focus, and because the preset also sets the model's height.
    SetCameraPreset(curSelectedIndexCameraPreset, false);
}

void ModelHandler::FrameItemList(std::string_view itemType) {
    if (itemType == kShoes || itemType == kSocks)
        SetFocusFraming(kFeetPreset);
    else if (focusPreset == kFeetPreset)
        ClearFocusFraming();
}

// Pair each call with RestoreScreenShotMode: prevMenuHide holds a single value, and a second call
// in between would store the hidden state set here.
void ModelHandler::SetScreenShotMode() {
    if (auto* camera = CameraController()) camera->BackupCamera();
    prevMenuHide = isHideMainMenu;
    isHideMainMenu = true;
    SetCameraPreset(kScreenShotPreset, true);
}

void ModelHandler::RestoreScreenShotMode() {
    isHideMainMenu = prevMenuHide;
    if (auto* camera = CameraController()) camera->RestoreCamera();
}

// Swaps the hair for a fixed style and hides the hat while the face is worked on. The outfit is
// not changed; the ids taken from it here are what RestoreMakeUpMode puts back, with -1 meaning
// that nothing was worn.
void ModelHandler::SetMakeUpMode() {
    auto* save = Outfit();
    const auto equipped = [save](EquipPosition pos) {
        const ItemState* state = save ? save->GetItemState(ToPos(pos)) : nullptr;
        return state ? state->equipItemID : -1;
    };
    prevHairStyle = equipped(EquipPosition::Hair);
    prevHat = equipped(EquipPosition::Hat);
    if (prevHairStyle != -1) {
        RemoveItem(-1, kHair);
        AttachItem(kMakeUpHairStyle, kHair);
    }
    // A hat is only hidden, so it needs no new attachment afterwards, unlike the hair, whose
    // object is replaced.
    if (prevHat != -1 && currentHat()) currentHat()->SetActive(false);
    SetFocusFraming(kMakeUpPreset);
}

// Relies on the hair id that SetMakeUpMode stored, so it has to follow that call. Attaching the
// hair through AttachItem also brings its saved palette back.
void ModelHandler::RestoreMakeUpMode() {
    if (currentHair()) {
        RemoveItem(-1, kHair);
        if (prevHairStyle != -1) AttachItem(prevHairStyle, kHair);
    }
    if (currentHat()) currentHat()->SetActive(true);
    ClearFocusFraming();
}

// The outfit.

void ModelHandler::SetOutfit(SaveData* save) { outfit = save; }

SaveData* ModelHandler::Outfit() const { return outfit.Get(); }

// Layout and lifecycle.

void ModelHandler::Read(engine::LayoutReader& reader) {
    for (auto [key, ref] : {std::pair{"baseBody", &baseBody},
                            {"upperBody", &upperBody},
                            {"lowerBody", &lowerBody},
                            {"hairTarget", &hairTarget},
                            {"shoeTarget", &shoeTarget},
                            {"leftHand", &leftHand},
                            {"rightHand", &rightHand},
                            {"baseHead", &baseHead},
                            {"eye", &eye},
                            {"eyeBrow", &eyeBrow},
                            {"eyeLid", &eyeLid},
                            {"basePupil", &basePupil}})
        reader.Ref(key, *ref);
    for (auto [key, texture] : {std::pair{"baseLowerUnderwear", &baseLowerUnderwear},
                                {"baseLowerUnderwearNaked", &baseLowerUnderwearNaked}}) {
        std::string name;
        reader.Read(key, name);
        // A texture the layout does not name stays empty without complaint; one that is named but
        // cannot be loaded is reported as a layout error.
        if (name.empty()) continue;
        *texture = reader.Resources().Load<engine::Texture>(name);
        if (!*texture) reader.Error(std::string(key) + ": no texture " + name);
    }
    reader.RefList("CollidersForPhysics", CollidersForPhysics);
    reader.Ref("lookAtHead", lookAtHead);
    reader.Ref("lookAtOuterNeck", lookAtOuterNeck);
}

// A new handle to a part of the model has to be added here, or it would still refer to the
// original's object after cloning.
void ModelHandler::RemapReferences(const engine::CloneMap& map) {
    for (auto* ref : {&baseBody, &upperBody, &lowerBody, &hairTarget, &shoeTarget, &leftHand, &rightHand,
                      &baseHead, &eye, &eyeBrow, &eyeLid, &basePupil, &background_loc, &myNeckObject})
        ref->Remap(map);
    for (auto& collider : CollidersForPhysics) collider.Remap(map);
    for (auto& item : currentItem) item.Remap(map);
    lookAtHead.Remap(map);
    lookAtOuterNeck.Remap(map);
}

// Set when the model is created rather than at its first frame: the saved
// outfit is put on in between, and a skirt it puts on may already have
// switched the lower body to the naked variant.
void ModelHandler::Awake() { currentLowerUnderwear = baseLowerUnderwear; }

void ModelHandler::Start() {
    background_loc = GetHost().Find(kBackgroundLocation);
    if (!background_loc) Logger::LogError("can't find background location!");
}

// The worn objects are taken off explicitly because not all of them hang on the body: a background
// is placed under background_loc.
void ModelHandler::OnDestroy() { RemoveAll(); }

}  // namespace vestiqora
