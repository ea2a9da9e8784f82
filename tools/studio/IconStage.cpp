/*
 * Runs the app's scene and character off screen, changes what the model wears and photographs it.
 * Open must succeed first, since it sets the model, save and camera that the other methods use
 * without a test. PutOn, TakeOff and TakeOffBare change the model and the save's equip record
 * together, and WornAt reads that record. Shoot restarts the pose, lets it settle, asks Region
 * where the subject now is, then places the camera and light and reads the picture back.
 */
#include "studio/IconStage.h"

#include <algorithm>

#include "app/core/AppComponents.h"
#include "app/core/AppServices.h"
#include "app/core/GameContext.h"
#include "app/model/HtmlColor.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace vestiqora::studio {
namespace {

constexpr std::string_view kFacial = "facial";
constexpr std::string_view kEyeball = "eyeball";
constexpr std::string_view kAnimation = "animation";
// The top of the head above the head joint, so that a whole-model shot keeps it.
constexpr glm::vec3 kHeadTop{0.0f, 0.3f, 0.0f};
// The direction the key light travels in, in the camera's space.
const glm::vec3 kKeyLightFromCamera = glm::normalize(glm::vec3(0.35f, -0.45f, -1.0f));

// Both corners must already hold a real point; starting from zero would pull the world's origin
// into the bounds.
void Include(const glm::vec3& point, glm::vec3& low, glm::vec3& high) {
    low = glm::min(low, point);
    high = glm::max(high, point);
}

}  // namespace

IconStage::IconStage(const std::filesystem::path& contentDir, AppServices& appServices, int pictureSize)
    : resources(contentDir), host(resources, clock), services(appServices), pictureSize(pictureSize) {
    host.SetLockstep(true);
    host.GetTime().targetFrameRate = kFrameRate;
    RegisterAppComponents(host.Registry(), services);
}

IconStage::~IconStage() {
    // The body runs before the members are destroyed, so the renderer goes while the host it was
    // created from still exists. The tables belong to StyleDB, not to the stage, so they are
    // unloaded explicitly.
    renderer.reset();
    StyleDB::UnloadDB();
}

// Returns the reason on failure and an empty string on success. An early return leaves the stage
// half built, without the camera Shoot needs.
std::string IconStage::Open() {
    renderer = engine::Renderer::CreateOffscreen(host);
    if (!renderer) return "no off-screen OpenGL context";
    StyleDB::UnloadDB();
    StyleDB::LoadDB(resources);
    if (!host.Scenes().LoadScene(kScene)) return "the scene " + std::string(kScene) + " does not load";
    // The room's own camera would draw a full screen every frame.
    if (auto* orbiter = host.Find(kCameraOrbiter)) orbiter->SetActive(false);
    backgroundPlace = host.Find(ModelHandler::kBackgroundLocation);
    if (!backgroundPlace) return "the scene has no " + std::string(ModelHandler::kBackgroundLocation);

    auto& persistence = host.CreateObject("Persistence");
    save =
        &persistence.AddComponent<SaveData>(services.saveGames, services.preferences, services.reachability);
    save->Load(SaveData::kSaveFileName);

    const auto character = resources.LoadTemplate(GameContext::kModelTemplate);
    if (!character) return "no character template " + std::string(GameContext::kModelTemplate);
    auto* instance = host.Instantiate(*character);
    model = instance->GetComponent<ModelHandler>();
    if (!model) return std::string(GameContext::kModelTemplate) + " has no ModelHandler";
    model->SetOutfit(save.Get());
    // PalmCentre, Region and SkeletonBounds use these references without a null test, so a
    // template lacking one is refused here.
    if (!model->baseBody || !model->hairTarget || !model->leftHand || !model->rightHand)
        return std::string(GameContext::kModelTemplate) + " lacks a body, head or hand reference";
    host.RunFrame();
    model->SetDefaultItem();
    // What the app's context does for a new model beyond the handler's defaults.
    model->SetHeadScale(ModelHandler::kClothHeadScale);
    // Takes the first pallet's brow colour, or kUnparsedColor when its text does not parse; with
    // no pallets the colour is left alone.
    if (const auto* pallets = StyleDB::Pallets(); pallets && !pallets->empty())
        model->SetEyebrowColor(ParseHtmlColor(pallets->front().brow_color).value_or(kUnparsedColor));

    auto& cameraObject = host.CreateObject("Icon Camera");
    camera = &cameraObject.AddComponent<engine::Camera>();
    // The picture is square, which lets FitBounds frame a region by its largest side alone.
    camera->targetTexture = std::make_shared<engine::RenderTexture>(pictureSize, pictureSize);
    camera->fieldOfView = IconFraming::kFieldOfView;
    // Drawn on request only, once the model has settled.
    camera->SetEnabled(false);
    host.RunFrames(3);
    return {};
}

std::string IconStage::PutOn(const IconEntry& entry) {
    // Comes before any change, so an item with a missing resource leaves the worn one in place.
    if (auto missing = MissingResource(entry); !missing.empty()) return missing;
    engine::LogCapture log;
    const int32_t pos = SaveData::ItemTypeToPos(entry.type);
    // The worn item comes off under its own recorded type, not entry.type, so this also holds when
    // the position carries an item of another type. It must come before SetEquipItem records the
    // new item there.
    if (const ItemState* worn = save->GetItemState(pos); worn && worn->equipItemID != -1)
        model->RemoveItem(worn->equipItemID, worn->equipItemType);
    save->SetEquipItem(entry.id, entry.type);
    model->AttachItem(entry.id, entry.type);
    // The capture also spans the removal above, and only the first error is returned. By now the
    // item is recorded and AttachItem has run, so after an error the caller still has to take it
    // off.
    const auto errors = log.Texts(engine::LogLevel::Error);
    return errors.empty() ? std::string() : errors.front();
}

// Leaves the position empty, where TakeOff fills it with the default again.
void IconStage::TakeOffBare(const IconEntry& entry) {
    model->RemoveItem(entry.id, entry.type);
    save->RemoveEquipItem(SaveData::ItemTypeToPos(entry.type));
}

int32_t IconStage::WornAt(std::string_view type) const {
    const ItemState* worn = save->GetItemState(SaveData::ItemTypeToPos(type));
    return worn ? worn->equipItemID : -1;
}

glm::vec3 IconStage::PalmCentre(bool left) const {
    const engine::GameObject* hand = (left ? model->leftHand : model->rightHand)->Parent();
    const engine::GameObject* forearm = hand ? hand->Parent() : nullptr;
    if (!hand || !forearm) return (left ? model->leftHand : model->rightHand)->GetTransform().Position();
    const glm::vec3 wrist = hand->GetTransform().Position();
    const glm::vec3 along = wrist - forearm->GetTransform().Position();
    const float length = glm::length(along);
    // Carries the line from forearm to wrist on by kWristToPalm. With the forearm at (0, 1, 0) and
    // the wrist at (0, 0.75, 0), along is (0, -0.25, 0) and its length 0.25, so the palm lies
    // straight below the wrist. Joints at the same point give no direction, so the wrist itself is
    // returned.
    return length > 0.0f ? wrist + along / length * kWristToPalm : wrist;
}

void IconStage::TakeOff(const IconEntry& entry) {
    const int32_t pos = SaveData::ItemTypeToPos(entry.type);
    model->RemoveItem(entry.id, entry.type);
    save->RemoveEquipItem(pos);
    model->SetDefaultItem(pos);
}

std::string IconStage::MissingResource(const IconEntry& entry) {
    // Expressions and eyeballs come from lists of their own in StyleDB, so they pass without a
    // GetItemDB lookup.
    if (entry.type == kFacial || entry.type == kEyeball) return {};
    const ItemDB* record = StyleDB::GetItemDB(entry.id, entry.type);
    if (!record) return "no record in the tables";
    if (entry.type == kAnimation)
        return HasPose(record->prefab_name) ? std::string()
                                            : "the body has no animation state " + record->prefab_name;
    // Colours have no resource (and no resource folder).
    if (StyleDB::IsColorType(entry.type) && !StyleDB::IsTextureType(entry.type)) return {};
    const std::string folder = ModelHandler::LoadItemPath(*record);
    // A kind that is both colour and texture gets past the test above and is looked up here by
    // tex_name; whatever remains must have a template under prefab_name.
    if (StyleDB::IsTextureType(entry.type))
        return resources.Load<engine::Texture>(folder + record->tex_name)
                   ? std::string()
                   : "no texture " + folder + record->tex_name;
    return resources.LoadTemplate(folder + record->prefab_name)
               ? std::string()
               : "no template " + folder + record->prefab_name;
}

bool IconStage::HasPose(const std::string& stateName) const {
    const auto* animator = model->baseBody ? model->baseBody->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return false;
    for (int layer = 0; layer < animator->LayerCount(); ++layer)
        if (animator->HasState(layer, stateName)) return true;
    return false;
}

engine::RgbImage IconStage::Shoot(const IconShot& shot) {
    // Both switches are set for every shot, so nothing hidden or shown by the last one carries
    // over.
    model->GetGameObject().SetActive(shot.subject != IconSubject::Background);
    backgroundPlace->SetActive(shot.subject == IconSubject::Background || shot.subject == IconSubject::World);
    // Every shot catches the pose at the same moment, whatever came before.
    model->SetAnimation(model->currentAnimName);
    // The frames must run before Region reads the joints, or the camera would aim at where they
    // were before the pose restarted.
    host.RunFrames(kSettleFrames);
    glm::vec3 centre{0.0f};
    float height = shot.height;
    Region(shot, centre, height);
    const auto placement = IconFraming::Place(centre, height, shot.yaw, shot.pitch, camera->fieldOfView);
    camera->GetTransform().SetPosition(placement.position);
    camera->GetTransform().SetRotation(placement.rotation);
    // Every icon is lit alike, from above the camera's left shoulder.
    if (auto* light = engine::Light::Key(host))
        light->GetTransform().SetRotation(placement.rotation *
                                          glm::quatLookAt(kKeyLightFromCamera, glm::vec3(0, 1, 0)));
    camera->clearColor = glm::vec4(shot.backdrop, 1.0f);
    camera->Render();
    return camera->ReadPixels();
}

// Turns the shot's centre into a world point. The height changes only for Skeleton; the other
// subjects keep the one from the shot.
void IconStage::Region(const IconShot& shot, glm::vec3& centre, float& height) const {
    switch (shot.subject) {
        case IconSubject::Head:
            // The offset follows the joint's own axes, so the hat's (0, 0.14, 0) tilts with the
            // head.
            centre = model->hairTarget->GetTransform().TransformPoint(shot.centre);
            break;
        case IconSubject::Body:
            centre = model->baseBody->GetTransform().TransformPoint(shot.centre);
            break;
        case IconSubject::LeftHand:
            centre = model->leftHand->GetTransform().TransformPoint(shot.centre);
            break;
        case IconSubject::RightHand:
            centre = model->rightHand->GetTransform().TransformPoint(shot.centre);
            break;
        case IconSubject::Skeleton: {
            glm::vec3 low, high;
            SkeletonBounds(low, high);
            IconFraming::FitBounds(low, high, centre, height);
            // Added after FitBounds, which overwrites centre, and along the world's axes.
            centre += shot.centre;
            break;
        }
        case IconSubject::Background:
        case IconSubject::World:
            centre = shot.centre;
            break;
    }
}

// The bones the bare body is skinned to, and the top of the head.
void IconStage::SkeletonBounds(glm::vec3& low, glm::vec3& high) const {
    // Parts without a skin and empty bone slots are skipped below; if no bone is left, both
    // corners stay at this point.
    low = high = model->hairTarget->GetTransform().TransformPoint(kHeadTop);
    for (const auto& part : {model->upperBody, model->lowerBody}) {
        const auto* skin = part ? part->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
        if (!skin) continue;
        for (const auto& bone : skin->bones)
            if (bone) Include(bone->GetTransform().Position(), low, high);
    }
}

}  // namespace vestiqora::studio
