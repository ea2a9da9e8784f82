// The set icons are photographed on: the room scene's light, the character in her defaults
// dressed through the app's ModelHandler and outfit record, and an off-screen icon camera.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/host/Host.h"
#include "engine/render/RgbImage.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/Handle.h"
#include "studio/IconCatalogue.h"
#include "studio/IconFraming.h"

namespace engine {
class Camera;
class GameObject;
class Renderer;
}  // namespace engine

namespace vestiqora {
class ModelHandler;
class SaveData;
struct AppServices;
}  // namespace vestiqora

namespace vestiqora::studio {

class IconStage {
public:
    static constexpr std::string_view kScene = "RoomScene";
    static constexpr std::string_view kCameraOrbiter = "CameraOrbiter";
    // Drawn at twice the cell size and reduced, for smooth edges.
    static constexpr int kPictureSize = 256;
    // Frames run before a picture: new items start, poses and spring bones settle.
    static constexpr int kSettleFrames = 20;
    static constexpr int kFrameRate = 30;
    static constexpr float kWristToPalm = 0.055f;

    // Pictures are pictureSize pixels square.
    IconStage(const std::filesystem::path& contentDir, AppServices& services, int pictureSize = kPictureSize);
    ~IconStage();
    IconStage(const IconStage&) = delete;
    IconStage& operator=(const IconStage&) = delete;

    // Loads the tables, the scene and the character and dresses her in the
    // defaults. Empty when ready, else why nothing can be photographed.
    std::string Open();
    engine::ResourceStore& Resources() { return resources; }

    // Puts the item on as the dressing screen does: what is worn at its
    // position comes off, the outfit records the item, the model shows it.
    // Empty on success, else why the item cannot be shown.
    std::string PutOn(const IconEntry& entry);
    // Takes the item off; the kinds that are always worn get their default back.
    void TakeOff(const IconEntry& entry);
    // Takes the item off and leaves its position empty, defaults or not.
    void TakeOffBare(const IconEntry& entry);
    // The id worn at the type's position, -1 for none.
    int32_t WornAt(std::string_view type) const;
    // The middle of a palm in the world, a little past the wrist along the forearm.
    glm::vec3 PalmCentre(bool left) const;
    // Lets the model settle, then draws the shot.
    engine::RgbImage Shoot(const IconShot& shot);

private:
    // What the item needs that the content lacks; empty when nothing.
    std::string MissingResource(const IconEntry& entry);
    bool HasPose(const std::string& stateName) const;
    // The shot's centre in the world and the height it shows.
    void Region(const IconShot& shot, glm::vec3& centre, float& height) const;
    void SkeletonBounds(glm::vec3& low, glm::vec3& high) const;

    engine::ResourceStore resources;
    engine::SimulatedClock clock;
    engine::Host host;
    AppServices& services;
    int pictureSize;
    std::unique_ptr<engine::Renderer> renderer;  // after host: destroyed before it
    engine::Handle<SaveData> save;
    engine::Handle<ModelHandler> model;
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::GameObject> backgroundPlace;
};

}  // namespace vestiqora::studio
