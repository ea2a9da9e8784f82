// A room with a character model built in code: small style tables, item
// templates made by a ".tpl" loader (each file under content/ is an empty
// marker so that the store finds it), tiny PNG textures, a main camera,
// "BG_Loc", and an empty outfit in a SaveData over in-memory storage.
//
// The character "Character/Girl 01":
//   Girl 01 (ModelHandler, ColorChanger)
//     Body (Animator; scale 2) / Marker, UpperBody, LowerBody, Hips/Neck/HeadBone/HairTarget,
//       ShoeTarget, LeftHand, RightHand, LookAtHead (solver), LookAtNeck (solver),
//       ColliderA, ColliderB
//     BaseHead (skinned: "Mtl_Face01_A", "Mtl_Mouse01_A"; 8 shapes), Eye ("Mtl_EyeShape01_A"; 7 shapes),
//     EyeBrow (4 shapes), EyeLid (7 shapes), Pupil
// Every item template has a MeshRenderer on its root (one material named
// after it, or the materials its kind needs), an Animator with the body's
// state names (its own clips, as an exported item has) and a child "Marker"
// that those clips move. Hair_Long_01, Hat_Cap_01 and
// Necklace_Pearl_01 carry a spring-bone manager.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/model/ColorChanger.h"
#include "app/model/HtmlColor.h"
#include "app/model/ModelHandler.h"
#include "app/model/PhysicalBoneCollider.h"
#include "app/model/PhysicalBoneManager.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtSolver.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "platform/image/PngCodec.h"
#include "support/FakeNetworkReachability.h"
#include "support/FakePreferenceStore.h"
#include "support/FakeSaveGameSerializer.h"
#include "support/TempDir.h"

namespace modeltest {

using engine::GameObject;
using vestiqora::EquipPosition;
using vestiqora::ToPos;

// Gives each test a fresh, complete dressing room. The constructor writes the tables, markers and
// images into a temporary folder, loads StyleDB from it, and registers builders that the store's
// loader calls by resource name. It then fills the scene, instantiates the character and hands its
// handler an empty saved outfit. Tests change the outfit through Wear or the handler, and look at
// the result through the lookup helpers. StyleDB is static state shared between tests, so it is
// unloaded before loading and again at the end.
inline const char* kHairs = R"([
  {"index": 34, "type": "hair", "prefab_name": "Hair_Bun_01", "add_type_1": "", "add_index_1": -1},
  {"index": 35, "type": "hair", "prefab_name": "Hair_Long_01", "add_type_1": "", "add_index_1": -1}])";
// Prefab names must match the templates registered in DefineItems. Row 100 asks for an added item,
// neck_kara 0, which is the single row of kAttachItem. Row 159 holds the word null as a string,
// not a JSON null, unlike row 158, which names a texture.
inline const char* kCloths = R"([
  {"index": 100, "type": "shirts", "prefab_name": "Top_Sailor_01", "add_type_1": "neck_kara", "add_index_1": 0},
  {"index": 101, "type": "shirts", "prefab_name": "Top_Plain_01", "add_type_1": "", "add_index_1": -1},
  {"index": 102, "type": "shirts", "prefab_name": "Top_Turtleneck_01", "add_type_1": "necklace", "add_index_1": -2},
  {"index": 103, "type": "shirts", "prefab_name": "Top_NoNeck_01", "add_type_1": "", "add_index_1": -1},
  {"index": 158, "type": "skirts", "prefab_name": "Skirt_Mini_01", "tex_name": "baseLowerUnderwearNaked",
   "add_type_1": "", "add_index_1": -1},
  {"index": 159, "type": "skirts", "prefab_name": "Skirt_Long_01", "tex_name": "null", "add_type_1": "", "add_index_1": -1},
  {"index": 160, "type": "skirts", "prefab_name": "Skirt_Pleat_01", "tex_name": "", "add_type_1": "", "add_index_1": -1},
  {"index": 250, "type": "socks", "prefab_name": "Socks_Knee_01", "add_type_1": "", "add_index_1": -1},
  {"index": 300, "type": "shoes", "prefab_name": "Shoes_Heel_01", "offset_y": 0.7, "add_type_1": "", "add_index_1": -1}])";
// Row 50 names a texture for which WriteTextures writes no image, so a test can ask for a resource
// that isn't there.
inline const char* kUnderwear = R"([
  {"index": 49, "type": "underwear", "tex_name": "Tex_Underwear_Basic_01", "add_type_1": "", "add_index_1": -1},
  {"index": 50, "type": "underwear", "tex_name": "Tex_Underwear_Missing_01", "add_type_1": "", "add_index_1": -1}])";
// Rows 8 and 9 share one texture and differ in colour: the second is text that is no colour, so
// the handling of a bad colour can be tested apart from the texture.
inline const char* kMakeup = R"([
  {"index": 7, "type": "eyebrow", "tex_name": "Tex_Eyebrow_01", "add_type_1": "", "add_index_1": -1},
  {"index": 268, "type": "mascara", "tex_name": "Tex_Mascara_01", "add_type_1": "", "add_index_1": -1},
  {"index": 0, "type": "eyeshadow", "tex_name": "Tex_Eyeshadow_01", "add_type_1": "", "add_index_1": -1},
  {"index": 2, "type": "cheek", "tex_name": "Tex_Cheek_01", "add_type_1": "", "add_index_1": -1},
  {"index": 41, "type": "lens", "tex_name": "Tex_Lens_01", "add_type_1": "", "add_index_1": -1},
  {"index": 8, "type": "lips", "tex_name": "Tex_Lips_01", "color": "#C04050", "add_type_1": "", "add_index_1": -1},
  {"index": 9, "type": "lips", "tex_name": "Tex_Lips_01", "color": "bogus", "add_type_1": "", "add_index_1": -1},
  {"index": 6, "type": "tatoo", "tex_name": "Tex_Tatoo_01", "add_type_1": "", "add_index_1": -1},
  {"index": 70, "type": "ear", "tex_name": "Tex_Ear_01", "add_type_1": "", "add_index_1": -1}])";
// Row 13 names Glasses_Ghost_01, for which DefineItems registers no template, and also asks for
// hair 35. It lets a test see what happens to an added item when the main one can't be loaded.
inline const char* kAccesary = R"([
  {"index": 10, "type": "hat", "prefab_name": "Hat_BearHood_01", "add_type_1": "hair", "add_index_1": -2},
  {"index": 11, "type": "hat", "prefab_name": "Hat_Cap_01", "add_type_1": "", "add_index_1": -1},
  {"index": 12, "type": "glasses", "prefab_name": "Glasses_Round_01", "add_type_1": "", "add_index_1": -1},
  {"index": 13, "type": "glasses", "prefab_name": "Glasses_Ghost_01", "add_type_1": "hair", "add_index_1": 35},
  {"index": 14, "type": "earring", "prefab_name": "Earring_Pearl_01", "add_type_1": "", "add_index_1": -1},
  {"index": 400, "type": "necklace", "prefab_name": "Necklace_Pearl_01", "add_type_1": "", "add_index_1": -1},
  {"index": 500, "type": "left_bracelet", "prefab_name": "BraceletLeft_Chain_01", "add_type_1": "", "add_index_1": -1},
  {"index": 600, "type": "right_bracelet", "prefab_name": "BraceletRight_Chain_01", "add_type_1": "", "add_index_1": -1},
  {"index": 700, "type": "ring", "prefab_name": "Ring_Gold_01", "add_type_1": "", "add_index_1": -1},
  {"index": 701, "type": "bag", "prefab_name": "Bag_Tote_01", "add_type_1": "", "add_index_1": -1}])";
inline const char* kBackground = R"([
  {"index": 4, "type": "bg", "prefab_name": "BG_Studio_01", "add_type_1": "", "add_index_1": -1}])";
// Rows 4 and 5 share the same offset of -0.5, so a difference in final height between them comes
// from the seated pose and not from the table. Apart from the running state, the prefab names are
// those listed in kStates.
inline const char* kAnimation = R"([
  {"index": 0, "type": "animation", "prefab_name": "Pose_Idle_01", "offset_y": 0.0, "add_type_1": "", "add_index_1": -1},
  {"index": 4, "type": "animation", "prefab_name": "Pose_Model_01", "offset_y": -0.5, "add_type_1": "", "add_index_1": -1},
  {"index": 5, "type": "animation", "prefab_name": "Pose_SeatedFloor_01", "offset_y": -0.5, "add_type_1": "", "add_index_1": -1}])";
// Skin 1 has a text that is no colour, next to the valid skin 0.
inline const char* kColor = R"([
  {"index": 0, "type": "skin", "color": "#FFE0D0", "add_type_1": "", "add_index_1": -1},
  {"index": 1, "type": "skin", "color": "bogus", "add_type_1": "", "add_index_1": -1},
  {"index": 8, "type": "eyeshadow_color", "color": "#804060", "add_type_1": "", "add_index_1": -1},
  {"index": 20, "type": "cheek_color", "color": "#FFAAAA", "add_type_1": "", "add_index_1": -1}])";
inline const char* kAttachItem = R"([
  {"index": 0, "type": "neck_kara", "prefab_name": "NeckKara_Sailor_01", "add_type_1": "", "add_index_1": -1}])";
// Each part has a shape index and a weight, and -1 stands for no shape. Indexes must stay below
// the shape counts further down: row 7 uses eye shape 6, the last of seven, and row 3 uses brow
// shape 3, the last of four. The eyelashes columns drive the EyeLid mesh.
inline const char* kExpression = R"([
  {"index": 0, "eye": -1, "eye_value": 0, "eyebrow": -1, "eyebrow_value": 0, "eyelashes": -1,
   "eyelashes_value": 0, "mouth": 0, "mouth_value": 30},
  {"index": 3, "eye": 5, "eye_value": 100, "eyebrow": 3, "eyebrow_value": 50, "eyelashes": 5,
   "eyelashes_value": 100, "mouth": 5, "mouth_value": 80},
  {"index": 7, "eye": 6, "eye_value": 100, "eyebrow": 2, "eyebrow_value": 30, "eyelashes": 6,
   "eyelashes_value": 100, "mouth": -1, "mouth_value": 0}])";
// A tiling of 0.25 by 0.5 shows one cell of a sheet with four columns and two rows. Offsets move
// by whole cells: in row 6, 0.5 / 0.25 = 2, the third column.
inline const char* kSight = R"([
  {"index": 0, "tiling_x": 0.25, "tiling_y": 0.5, "offset_x": 0.0, "offset_y": 0.5},
  {"index": 6, "tiling_x": 0.25, "tiling_y": 0.5, "offset_x": 0.5, "offset_y": 0.0}])";
// Row 1 has one unreadable value, the rim colour, among readable ones, so a test can tell whether
// a single bad entry disturbs its neighbours.
inline const char* kPalette = R"([
  {"index": 0, "ui_color": "#402010", "hair_color": "#603020", "hair_color2": "#FFFFFF", "brow_color": "#301008",
   "hair_rimColor": "#FF0000", "hair_specularColor": "#00FF00"},
  {"index": 1, "ui_color": "#F0E0A0", "hair_color": "#FFF0B0", "hair_color2": "#808080", "brow_color": "#A08040",
   "hair_rimColor": "nonsense", "hair_specularColor": "#0000FF"}])";

// These counts size the test meshes and also the expected weight lists in the tests, so both sides
// change together. The eyelid mesh uses the eye count.
constexpr int kFaceShapes = 8;
constexpr int kEyeShapes = 7;
constexpr int kBrowShapes = 4;
// State names of the body and of the items. A pose is matched by name, so the body and a worn
// object can be put in the same state.
constexpr const char* kStates[] = {"Run_Inplace_femaleStandard01", "Pose_Idle_01", "Pose_Model_01",
                                   "Pose_SeatedFloor_01"};

class ModelFixture : public ::testing::Test {
protected:
    using Builder = std::function<void(GameObject& root)>;

    // The order of the steps matters. Tables must be on disk before LoadDB, textures before
    // DefineCharacter loads two of them, and the builders must be registered before the character
    // is loaded. The outfit is emptied before the handler receives it.
    ModelFixture() : store(content.Path()), host(store, clock) {
        // At 30 frames a second, nine frames span 0.3 s, three tenths of the one-second marker
        // clips.
        host.GetTime().targetFrameRate = 30;
        WriteTables();
        // Drops tables that an earlier user of the static database may have left loaded.
        vestiqora::StyleDB::UnloadDB();
        vestiqora::StyleDB::LoadDB(store);
        // The name arrives without the .tpl ending and serves as the key into builders. An unknown
        // name gives a null template. The marker file's content is not read, since the object
        // comes from the builder.
        store.AddTemplateLoader(".tpl", [this](const std::filesystem::path&, std::string_view name) {
            auto it = builders.find(std::string(name));
            return it == builders.end() ? nullptr : it->second();
        });
        WriteTextures();
        DefineItems();
        DefineCharacter();

        auto& context = host.CreateObject("GameContext");
        save = &context.AddComponent<vestiqora::SaveData>(serializer, preferences, reachability);
        save->Load(vestiqora::SaveData::kSaveFileName);
        // Whatever Load puts into the outfit is removed, so tests start from an undressed
        // character.
        save->RemoveEquipItemAll();
        // A second ColorChanger, separate from the one on the character's root, so a test can tell
        // the two apart.
        contextColors = &context.AddComponent<vestiqora::ColorChanger>();

        auto& cameraObject = host.CreateObject("Main Camera");
        // The tag marks this camera as the main one; the look-at tests expect the solvers to aim
        // at this object.
        cameraObject.SetTag(engine::Camera::kMainCameraTag);
        cameraObject.AddComponent<engine::Camera>();
        camera = &cameraObject;
        bgLoc = &host.CreateObject("BG_Loc");

        model = host.Instantiate(*store.LoadTemplate("Character/Girl 01"));
        handler = model->GetComponent<vestiqora::ModelHandler>();
        handler->SetOutfit(save);
        // Messages logged during setup are dropped, so a test sees just those it causes itself.
        log.Clear();
    }
    ~ModelFixture() override { vestiqora::StyleDB::UnloadDB(); }

    // Puts an item on as the dressing screen does: recorded, then shown.
    void Wear(int32_t id, const std::string& type) {
        // Recording comes first, so that the saved outfit already holds the item while the handler
        // attaches it.
        save->SetEquipItem(id, type);
        handler->AttachItem(id, type);
    }

    GameObject* Part(const std::string& path) const { return model->Find(path); }
    GameObject* At(EquipPosition pos) const { return handler->GetCurrentItem(ToPos(pos)); }

    // Returns the first material whose name contains the given text, or null if none does. On
    // Top_Sailor_01, "UpperBody" skips Mtl_Cloth_Top and finds Mtl_UpperBody_Top. The object must
    // not be null and must have a renderer, as neither is checked.
    static engine::Material* MaterialOf(const GameObject* object, const std::string& part) {
        auto* renderer = object->GetComponent<engine::MeshRenderer>();
        for (auto& material : renderer->materials)
            if (material->Name().find(part) != std::string::npos) return material.get();
        return nullptr;
    }
    static engine::Material* FirstMaterialOf(const GameObject* object) {
        return object->GetComponent<engine::MeshRenderer>()->GetMaterial();
    }
    std::shared_ptr<engine::Texture> Tex(const std::string& name) {
        return store.Load<engine::Texture>(name);
    }
    static engine::Animator* AnimatorOf(const GameObject* object) {
        return object->GetComponent<engine::Animator>();
    }

    // Every animator of the body and the worn objects.
    std::vector<engine::Animator*> Animators() const {
        // The body comes first, followed by the worn objects in slot order. Empty slots and
        // objects without an animator are skipped, so the size of the result is one plus the
        // number of animated items.
        std::vector<engine::Animator*> out{AnimatorOf(handler->baseBody.Get())};
        for (int32_t pos = 0; pos < ToPos(EquipPosition::Count); ++pos)
            if (auto* item = handler->GetCurrentItem(pos))
                if (auto* animator = AnimatorOf(item)) out.push_back(animator);
        return out;
    }

    // Declaration order is construction order: the store needs the folder's path, and the host
    // needs the store and the clock. Destruction runs the other way, so the host goes before the
    // things it refers to. Moving these members would break both.
    testsupport::TempDir content;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    testsupport::FakeSaveGameSerializer serializer;
    testsupport::FakePreferenceStore preferences;
    testsupport::FakeNetworkReachability reachability;
    // Maps a full resource name, such as Item/Hair/Hair_Bun_01, to the function that builds its
    // object tree. Define fills it and the .tpl loader reads it.
    std::map<std::string, std::function<std::shared_ptr<GameObject>()>> builders;
    // The plain pointers below are set in the constructor body and own nothing; they point into
    // objects held by the scene.
    vestiqora::SaveData* save = nullptr;
    vestiqora::ColorChanger* contextColors = nullptr;
    GameObject* camera = nullptr;
    GameObject* bgLoc = nullptr;
    GameObject* model = nullptr;
    vestiqora::ModelHandler* handler = nullptr;
    // Constructed before the constructor body runs, so it is already capturing during setup, which
    // is why it has to be cleared at the end.
    engine::LogCapture log;

private:
    void WriteTables() {
        const std::pair<const char*, const char*> tables[] = {
            {"DB/hairs", kHairs},           {"DB/cloths", kCloths},     {"DB/underwear", kUnderwear},
            {"DB/makeup", kMakeup},         {"DB/accesary", kAccesary}, {"DB/background", kBackground},
            {"DB/animation", kAnimation},   {"DB/color", kColor},       {"DB/attachitem", kAttachItem},
            {"DB/expression", kExpression}, {"DB/sight", kSight},       {"DB/Palette", kPalette}};
        for (const auto& [name, text] : tables) content.Write(std::string(name) + ".json", text);
    }

    // ASSERT_TRUE returns from the function it stands in, so this helper has to stay void. A
    // failed encoding is reported as a test failure, but the rest of the setup still goes on
    // without that image.
    void WritePng(const std::string& resource) {
        // One pixel with four channels of 255: opaque white.
        platform::ImageData image{1, 1, {255, 255, 255, 255}};
        std::string problem;
        const auto bytes = platform::EncodePng(image, problem);
        ASSERT_TRUE(bytes) << problem;
        // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
        // string would end.
        content.Write(resource + ".png",
                      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }

    void WriteTextures() {
        for (const char* name :
             {"Item/Underwear/Tex_Underwear_Basic_01", "Item/Makeup/Tex_Eyebrow_01",
              "Item/Makeup/Tex_Mascara_01", "Item/Makeup/Tex_Eyeshadow_01", "Item/Makeup/Tex_Cheek_01",
              "Item/Makeup/Tex_Lens_01", "Item/Makeup/Tex_Lips_01", "Item/Makeup/Tex_Tatoo_01",
              "Item/Makeup/Tex_Ear_01", "Character/Tex_LowerUnderwear", "Character/Tex_LowerNaked"})
            WritePng(name);
    }

    // Makes three vertices at the origin and the requested number of shapes. Each shape needs one
    // offset per vertex, so its list has the same length of three as the positions. With zero
    // shapes the mesh simply has none.
    static std::shared_ptr<engine::Mesh> MeshWithShapes(int shapes) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->positions.assign(3, glm::vec3(0.0f));
        for (int i = 0; i < shapes; ++i)
            mesh->blendShapes.push_back(
                {"Shape" + std::to_string(i), std::vector<glm::vec3>(3, glm::vec3(0.1f)), {}});
        return mesh;
    }

    // Adds a renderer of the chosen kind with its own mesh and newly made materials. Nothing is
    // shared between two calls, so colouring one object can't show up on another. Materials keep
    // the order of the list.
    template <class Renderer = engine::MeshRenderer>
    static Renderer& AddRenderer(GameObject& object, std::initializer_list<const char*> materials,
                                 int shapes = 0) {
        auto& renderer = object.AddComponent<Renderer>();
        renderer.mesh = MeshWithShapes(shapes);
        for (const char* name : materials) renderer.materials.push_back(MakeMaterial(name));
        return renderer;
    }

    // Every material starts mid-grey, so a test sees what was coloured.
    static std::shared_ptr<engine::Material> MakeMaterial(const std::string& name) {
        auto material = std::make_shared<engine::Material>(name, "Toon");
        material->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1.0f});
        return material;
    }

    // Registers a template under a resource name and writes its marker file.
    void Define(const std::string& resource, Builder build) {
        content.Write(resource + ".tpl", "");
        // The builder keeps copies of the name and the build function, because it runs long after
        // Define has returned. Through the captured fixture it reaches the host, which must
        // therefore still be alive. Each call makes a new tree.
        builders[resource] = [this, resource, build] {
            // The root takes the last part of the path: Character/Girl 01 gives Girl 01. Without a
            // slash, rfind returns npos, and adding 1 wraps to 0, which keeps the whole name.
            const auto slash = resource.rfind('/');
            auto root = std::make_shared<GameObject>(host, resource.substr(slash + 1));
            build(*root);
            return root;
        };
    }

    // An empty folder puts the template directly under "Item/". The
    // renderer sits on the root, with one material named after the item
    // unless materials are given.
    static void AddStates(engine::Animator& animator) {
        // States are added to layers[0], so the animator must arrive without layers; otherwise
        // they would land in an older layer instead of this one.
        animator.layers.push_back({"Base", {}, "", 0.0f});
        for (const char* state : kStates)
            animator.layers[0].states.push_back({state, MarkerClip(state), {}, "", 1.0f});
    }

    // Hair and Hair_Bun_01 give Item/Hair/Hair_Bun_01 with the material Mtl_Hair_Bun_01. The extra
    // step runs last, when the renderer, animator and marker are already in place, and can add
    // children or components to the root.
    void DefineItem(const std::string& folder, const std::string& name,
                    std::vector<std::string> materials = {}, Builder extra = {}) {
        // The default has to be filled in before the lambda below copies the list.
        if (materials.empty()) materials.push_back("Mtl_" + name);
        // Materials are captured as names and made anew on each build, so two builds don't share
        // material objects.
        Define("Item/" + (folder.empty() ? "" : folder + "/") + name, [materials, extra](GameObject& root) {
            auto& renderer = AddRenderer(root, {});
            // Added by hand because the names are strings held in a vector, while AddRenderer
            // takes a fixed list of literals.
            for (const auto& material : materials) renderer.materials.push_back(MakeMaterial(material));
            AddStates(root.AddComponent<engine::Animator>());
            root.CreateChild("Marker");
            if (extra) extra(root);
        });
    }

    // Registers a template for the prefab names that tests put on. The folders have to agree with
    // those the handler looks in for each type of item.
    void DefineItems() {
        const auto springBones = [](GameObject& root) {
            root.AddComponent<vestiqora::PhysicalBoneManager>();
        };
        DefineItem("Hair", "Hair_Bun_01");
        DefineItem("Hair", "Hair_Long_01", {}, springBones);
        DefineItem("Accesary", "Hat_Cap_01", {}, springBones);
        DefineItem("Accesary", "Necklace_Pearl_01", {}, springBones);
        // The first "Head" lies deep in an earlier subtree, the second in a later one.
        const auto necks = [](GameObject& root) {
            root.CreateChild("Armature").CreateChild("Spine").CreateChild("Head");
            // Two joints share the name Head at different depths. A level-by-level search reaches
            // Collar/Head first, at depth two, while a depth-first one would stop at
            // Armature/Spine/Head. The look-at test expects Collar/Head.
            root.CreateChild("Collar").CreateChild("Head").CreateChild("Tip");
        };
        for (const char* name : {"Top_Sailor_01", "Top_Plain_01", "Top_Turtleneck_01"})
            DefineItem("Cloths", name, {"Mtl_Cloth_Top", "Mtl_UpperBody_Top"}, necks);
        // This top has no Head at all and just the body material, for the case where there is no
        // neck to aim.
        DefineItem("Cloths", "Top_NoNeck_01", {"Mtl_UpperBody_Top"});
        for (const char* skirt : {"Skirt_Mini_01", "Skirt_Long_01", "Skirt_Pleat_01"})
            DefineItem("Cloths", skirt);
        DefineItem("Cloths", "Socks_Knee_01", {"Mtl_Sock_Knee", "Mtl_BaseLowerBody_Socks"});
        DefineItem("Cloths", "Shoes_Heel_01");
        for (const char* name : {"Hat_BearHood_01", "Glasses_Round_01", "Earring_Pearl_01",
                                 "BraceletLeft_Chain_01", "BraceletRight_Chain_01"})
            DefineItem("Accesary", name);
        DefineItem("AttachItem", "NeckKara_Sailor_01");
        DefineItem("Background", "BG_Studio_01");
        DefineItem("", "Ring_Gold_01");
        DefineItem("", "Bag_Tote_01");
    }

    // Two key times and six values make two triples: (0, 0, 0) at 0 s and (0, 1, 0) at 1 s. The
    // marker's height thus shows how far a clip has played. The path names a child of the animated
    // object, so each object using these states needs a child called Marker.
    static std::shared_ptr<engine::AnimationClip> MarkerClip(const std::string& name) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = name;
        clip->duration = 1.0f;
        engine::AnimationChannel channel;
        channel.path = "Marker";
        channel.times = {0.0f, 1.0f};
        channel.values = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
        clip->channels.push_back(channel);
        return clip;
    }

    // Registers the character and wires the handler's fields to the parts by hand. Part names and
    // material names are what tests search by, so renaming one here changes what they find.
    void DefineCharacter() {
        // Loaded now, not inside the builder, so the image files must already be written. The
        // builder keeps both textures alive through its copies of the shared pointers.
        const auto lower = Tex("Character/Tex_LowerUnderwear");
        const auto naked = Tex("Character/Tex_LowerNaked");
        Define("Character/Girl 01", [lower, naked](GameObject& root) {
            auto& handler = root.AddComponent<vestiqora::ModelHandler>();
            root.AddComponent<vestiqora::ColorChanger>();
            auto& body = root.CreateChild("Body");
            body.GetTransform().SetLocalScale(glm::vec3(2.0f));
            AddStates(body.AddComponent<engine::Animator>());
            body.CreateChild("Marker");
            auto& upper = body.CreateChild("UpperBody");
            AddRenderer(upper, {"Mtl_UpperBody01"});
            auto& legs = body.CreateChild("LowerBody");
            AddRenderer(legs, {"Mtl_BaseLowerBody01"});
            auto& headBone = body.CreateChild("Hips").CreateChild("Neck").CreateChild("HeadBone");
            auto& hairTarget = headBone.CreateChild("HairTarget");
            auto& lookHead = body.CreateChild("LookAtHead").AddComponent<engine::LookAtSolver>();
            // The head solver gets its bone here. The neck solver's bone stays null, because it
            // belongs to the top being worn and the handler sets it when look-at is switched on.
            lookHead.head = &headBone;
            // Both solvers start disabled, so the head keeps its rest rotation until a test turns
            // look-at on.
            lookHead.SetEnabled(false);
            auto& lookNeck = body.CreateChild("LookAtNeck").AddComponent<engine::LookAtSolver>();
            lookNeck.SetEnabled(false);
            auto& face = root.CreateChild("BaseHead");
            AddRenderer<engine::SkinnedMeshRenderer>(face, {"Mtl_Face01_A", "Mtl_Mouse01_A"}, kFaceShapes);
            auto& eye = root.CreateChild("Eye");
            AddRenderer<engine::SkinnedMeshRenderer>(eye, {"Mtl_EyeShape01_A"}, kEyeShapes);
            auto& brow = root.CreateChild("EyeBrow");
            AddRenderer<engine::SkinnedMeshRenderer>(brow, {"Mtl_Brow01"}, kBrowShapes);
            auto& lid = root.CreateChild("EyeLid");
            AddRenderer<engine::SkinnedMeshRenderer>(lid, {"Mtl_Lash01"}, kEyeShapes);
            // The pupil's renderer sits below the pupil object.
            auto& pupil = root.CreateChild("Pupil");
            AddRenderer(pupil.CreateChild("PupilMesh"), {"Mtl_Pupil01"});

            // The handler is wired last, once the objects it refers to have been created.
            handler.baseBody = &body;
            handler.upperBody = &upper;
            handler.lowerBody = &legs;
            handler.hairTarget = &hairTarget;
            handler.shoeTarget = &body.CreateChild("ShoeTarget");
            handler.leftHand = &body.CreateChild("LeftHand");
            handler.rightHand = &body.CreateChild("RightHand");
            handler.baseHead = &face;
            handler.eye = &eye;
            handler.eyeBrow = &brow;
            handler.eyeLid = &lid;
            handler.basePupil = &pupil;
            handler.baseLowerUnderwear = lower;
            handler.baseLowerUnderwearNaked = naked;
            handler.lookAtHead = &lookHead;
            handler.lookAtOuterNeck = &lookNeck;
            for (const char* name : {"ColliderA", "ColliderB"}) {
                auto& collider = body.CreateChild(name);
                collider.AddComponent<vestiqora::PhysicalBoneCollider>();
                // The collider objects are listed as well as created; the list is how the handler
                // learns of them, ready for hair, hats and necklaces with spring bones.
                handler.CollidersForPhysics.push_back(&collider);
            }
        });
    }
};

}  // namespace modeltest
