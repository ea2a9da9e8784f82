// Loading glTF models into object templates: hierarchy and transforms,
// skinned meshes and their copies, morph targets, materials with custom
// properties, animations on the root's animator, components from node extras,
// and files that do not load.
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/HostFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtSolver.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/GltfTestFile.h"
#include "engine/runtime/Logger.h"
#include "platform/image/PngCodec.h"

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using enginetest::GltfTestFile;

// Encodes a picture whose pixels are all (red, 255, 255, 255), so a test can recognise its own
// image by the red channel after loading.
std::vector<std::uint8_t> PngBytes(int width, int height, std::uint8_t red) {
    platform::ImageData image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 255)};
    for (std::size_t p = 0; p < image.rgba.size(); p += 4) image.rgba[p] = red;
    std::string problem;
    const auto bytes = platform::EncodePng(image, problem);
    std::vector<std::uint8_t> out;
    for (auto b : *bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// Each test describes a model in a GltfTestFile, writes it into the content folder and loads it by
// resource name. The result is a template: tests inspect it directly, then instantiate it where
// the copy's references or its playback matter.
class GltfLoaderTest : public enginetest::HostFixture {
protected:
    // The name has no extension, as the store finds the file itself. The last part of the name
    // becomes the root object's name, and a failed load gives null, so callers assert on the
    // result first.
    std::shared_ptr<const GameObject> Load(const GltfTestFile& file,
                                           const std::string& name = "Character/Doll") {
        content.Write(name + ".gltf", file.Text());
        return store.LoadTemplate(name);
    }

    // A quad of two triangles at z = 0, as one primitive.
    static int AddQuad(GltfTestFile& file, int material = -1) {
        // The Add calls return the index of what they added, and glTF refers to things by such
        // indices. Twelve floats read as VEC3 make four vertices, and the triangles share corners
        // 0 and 2.
        const int positions = file.AddFloats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, "VEC3");
        const int indices = file.AddShorts({0, 1, 2, 0, 2, 3});
        nlohmann::json primitive{{"attributes", {{"POSITION", positions}}}, {"indices", indices}};
        // Leaving the key out is how glTF says that a primitive has no material; -1 itself is
        // never written.
        if (material >= 0) primitive["material"] = material;
        return file.Add("meshes", {{"name", "Quad"}, {"primitives", {primitive}}});
    }
};

TEST_F(GltfLoaderTest, NodesBecomeObjectsWithNamesAndTransformsUnderARootNamedAfterTheResource) {
    GltfTestFile file;
    // Children are given by node index, that is by the order of the Add calls: 1 and 2 are Hips
    // and Hat below. Reordering the calls would change the hierarchy.
    file.Add("nodes", {{"name", "Armature"}, {"children", {1, 2}}, {"translation", {1, 2, 3}}});
    // glTF stores a quaternion as x, y, z, w, so this is a quarter turn about y: the sine and
    // cosine of 45 degrees are both 0.7071068.
    file.Add("nodes", {{"name", "Hips"}, {"rotation", {0, 0.7071068, 0, 0.7071068}}, {"scale", {2, 2, 2}}});
    // Column-major: a translation of (4, 5, 6) and a scale of 3 along x.
    file.Add("nodes", {{"name", "Hat"}, {"matrix", {3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1}}});
    file.Add("nodes", {{"name", "Lamp"}});
    // Only the top nodes are listed. Hips and Hat come in through Armature, which is why the root
    // has two children and not four.
    file.Add("scenes", {{"nodes", {0, 3}}});
    file.doc["scene"] = 0;

    auto model = Load(file);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), "Doll");
    ASSERT_EQ(model->ChildCount(), 2u);
    EXPECT_EQ(model->Child(0)->Name(), "Armature");
    EXPECT_EQ(model->Child(1)->Name(), "Lamp");
    EXPECT_EQ(model->Child(0)->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));

    const auto* hips = model->Find("Armature/Hips");
    ASSERT_NE(hips, nullptr);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. The
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(hips->GetTransform().LocalRotation(), quarterTurn)), 1.0f, 1e-5f);
    EXPECT_EQ(hips->GetTransform().LocalScale(), glm::vec3(2, 2, 2));

    const auto* hat = model->Find("Armature/Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->GetTransform().LocalPosition(), glm::vec3(4, 5, 6));
    // The matrix has to be split into parts: the scale along x is the length of its first column,
    // 3, and the last column is the position.
    EXPECT_NEAR(hat->GetTransform().LocalScale().x, 3.0f, 1e-6f);
    // A w of 1 or -1 means no rotation, so the scale was not mistaken for a turn.
    EXPECT_NEAR(std::abs(hat->GetTransform().LocalRotation().w), 1.0f, 1e-6f);
    EXPECT_EQ(model->GetComponent<engine::Animator>(), nullptr) << "no animations, no animator";
}

TEST_F(GltfLoaderTest, SkinnedMeshHasBonesAndBindPosesAndACopyPointsAtItsOwnBones) {
    GltfTestFile file;
    // Six vertices, of which the triangles use only the first three. Both primitives read this
    // data, so the mesh ends up with 12.
    const int positions = file.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0, 1, 2, 0}, "VEC3");
    const int normals = file.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    const int uvs = file.AddFloats({0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0}, "VEC2");
    // Four joint numbers for each vertex. Only vertex 1 uses two joints, 0 and 1, which makes it
    // the one to check for blending.
    const int joints =
        file.AddBytes({0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    // Weights as normalised shorts: 65535 is 1, 32768 about one half.
    const int weights = file.AddShorts(
        {65535, 0, 0, 0, 32768, 32767, 0, 0, 65535, 0, 0, 0, 65535, 0, 0, 0, 65535, 0, 0, 0, 65535, 0, 0, 0},
        "VEC4", true);
    const int first = file.AddShorts({0, 1, 2});
    const int second = file.AddShorts({0, 1, 2});
    std::vector<float> inverseBinds(32, 0.0f);
    // Steps of 5 walk the diagonal of a 4 by 4 matrix (0, 5, 10, 15), so both matrices start as
    // identity.
    for (int j = 0; j < 2; ++j)
        for (int d = 0; d < 4; ++d) inverseBinds[static_cast<std::size_t>(j * 16 + d * 5)] = 1.0f;
    inverseBinds[16 + 13] = -1.0f;  // the second joint sits one up: its inverse moves down
    const int binds = file.AddFloats(inverseBinds, "MAT4");
    nlohmann::json attributes{{"POSITION", positions},
                              {"NORMAL", normals},
                              {"TEXCOORD_0", uvs},
                              {"JOINTS_0", joints},
                              {"WEIGHTS_0", weights}};
    file.Add("materials", {{"name", "Skin"}});
    file.Add("materials", {{"name", "Cloth"}});
    // Two primitives over the same vertex data: the second one's vertices follow the first's.
    file.Add("meshes", {{"name", "Body"},
                        {"primitives",
                         {{{"attributes", attributes}, {"indices", first}, {"material", 0}},
                          {{"attributes", attributes}, {"indices", second}, {"material", 1}}}}});
    // Node indices again: 1 is Hips, 2 is Spine and 3 is BodyMesh. The mesh node is a sibling of
    // the bones, so the skin is the only link between them.
    file.Add("nodes", {{"name", "Armature"}, {"children", {1, 3}}});
    file.Add("nodes", {{"name", "Hips"}, {"children", {2}}});
    file.Add("nodes", {{"name", "Spine"}, {"translation", {0, 1, 0}}});
    file.Add("nodes", {{"name", "BodyMesh"}, {"mesh", 0}, {"skin", 0}});
    // The numbers in JOINTS_0 are positions in this list, not node indices: joint 0 is node 1,
    // Hips, and joint 1 is node 2, Spine.
    file.Add("skins", {{"joints", {1, 2}}, {"inverseBindMatrices", binds}, {"skeleton", 1}});
    file.Add("scenes", {{"nodes", {0}}});

    auto model = Load(file);
    ASSERT_NE(model, nullptr);
    auto* renderer = model->Find("Armature/BodyMesh")->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const auto& mesh = *renderer->mesh;
    EXPECT_EQ(mesh.name, "Body");
    EXPECT_EQ(mesh.VertexCount(), 12u);
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    // The file's indices are 0, 1, 2 for this primitive too. They are moved up by the six vertices
    // of the first one; unmoved, they would draw the first primitive's vertices.
    EXPECT_EQ(mesh.subMeshes[1], (std::vector<std::uint32_t>{6, 7, 8}));
    EXPECT_EQ(mesh.normals.size(), 12u);
    EXPECT_EQ(mesh.uvs[1], glm::vec2(1, 1));  // glTF's (1, 0): v turned to count from the bottom
    EXPECT_EQ(mesh.boneIndices[1], glm::uvec4(0, 1, 0, 0));
    // 32768 / 65535 is about 0.500008 and 32767 / 65535 about 0.499992, hence a tolerance and not
    // an exact half.
    EXPECT_NEAR(mesh.boneWeights[1].x, 0.5f, 1e-4f);
    EXPECT_NEAR(mesh.boneWeights[1].y, 0.5f, 1e-4f);
    // Vertex 7 is 6 + 1, the second primitive's copy of vertex 1, so the weights were appended
    // along with the positions.
    EXPECT_EQ(mesh.boneWeights[7], mesh.boneWeights[1]);
    EXPECT_FLOAT_EQ(mesh.boneWeights[8].x, 1.0f);
    ASSERT_EQ(mesh.bindPoses.size(), 2u);
    // The first index picks the joint and the second the column. The last column holds the
    // translation, here floats 12 to 15 of the second matrix: 0, -1, 0, 1.
    EXPECT_EQ(mesh.bindPoses[1][3], glm::vec4(0, -1, 0, 1));
    ASSERT_EQ(renderer->materials.size(), 2u);
    EXPECT_EQ(renderer->materials[0]->Name(), "Skin");
    EXPECT_EQ(renderer->materials[1]->Name(), "Cloth");
    ASSERT_EQ(renderer->bones.size(), 2u);
    EXPECT_EQ(renderer->bones[1].Get(), model->Find("Armature/Hips/Spine"));
    EXPECT_EQ(renderer->rootBone.Get(), model->Find("Armature/Hips"));

    // References inside the model have to be moved over to the copy. If they kept pointing at the
    // template, the copied body would follow bones that are not in the scene.
    auto* copy = host.Instantiate(*model);
    auto* copied = copy->Find("Armature/BodyMesh")->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->bones[0].Get(), copy->Find("Armature/Hips"));
    EXPECT_EQ(copied->bones[1].Get(), copy->Find("Armature/Hips/Spine"));
    EXPECT_EQ(copied->rootBone.Get(), copy->Find("Armature/Hips"));
    EXPECT_EQ(copied->mesh, renderer->mesh) << "mesh data is shared";
    EXPECT_NE(copied->materials[0], renderer->materials[0]) << "materials are the copy's own";
}

TEST_F(GltfLoaderTest, MorphTargetsBecomeNamedBlendShapesWithTheirDefaultWeights) {
    GltfTestFile file;
    const int positions = file.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    // Targets hold offsets from the base positions, not positions: this one lifts vertex 0 by 0.5,
    // and the next pulls vertex 2 down by 1.
    const int smile = file.AddFloats({0, 0.5f, 0, 0, 0, 0, 0, 0, 0}, "VEC3");
    const int blink = file.AddFloats({0, 0, 0, 0, 0, 0, 0, -1, 0}, "VEC3");
    const int blinkNormals = file.AddFloats({0, 0, 0, 0, 0, 0, 1, 0, 0}, "VEC3");
    // Names and weights match the targets by order alone, so Smile is target 0 with weight 0.25
    // and Blink is target 1 with weight 0.
    file.Add("meshes",
             {{"name", "Face"},
              {"weights", {0.25, 0.0}},
              {"extras", {{"targetNames", {"Smile", "Blink"}}}},
              {"primitives",
               {{{"attributes", {{"POSITION", positions}}},
                 {"targets", {{{"POSITION", smile}}, {{"POSITION", blink}, {"NORMAL", blinkNormals}}}}}}}});
    file.Add("nodes", {{"name", "Head"}, {"mesh", 0}});
    // Uses the same mesh as Head but brings its own weights, to show which of the two wins.
    file.Add("nodes", {{"name", "Wink"}, {"mesh", 0}, {"weights", {0.0, 1.0}}});
    file.Add("scenes", {{"nodes", {0, 1}}});

    auto model = Load(file);
    ASSERT_NE(model, nullptr);
    auto* head = model->Find("Head")->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(head, nullptr) << "morph targets need a skinned renderer even without a skin";
    const auto& mesh = *head->mesh;
    ASSERT_EQ(mesh.BlendShapeCount(), 2);
    EXPECT_EQ(mesh.blendShapes[0].name, "Smile");
    EXPECT_EQ(mesh.BlendShapeIndex("Blink"), 1);
    EXPECT_EQ(mesh.blendShapes[0].deltaPositions[0], glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(mesh.blendShapes[1].deltaPositions[2], glm::vec3(0, -1, 0));
    EXPECT_EQ(mesh.blendShapes[1].deltaNormals[2], glm::vec3(1, 0, 0));
    // One entry for each of the three vertices even though Smile has no normals in the file, so
    // both shapes can be read by the same vertex index.
    EXPECT_EQ(mesh.blendShapes[0].deltaNormals.size(), 3u)
        << "targets without normals get zero normal offsets";
    EXPECT_TRUE(head->bones.empty());
    // glTF weights run from 0 to 1 while the renderer's run to 100, so the file's 0.25 reads as
    // 25.
    EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(0), 25.0f) << "mesh weights, scaled to 0..100";
    auto* wink = model->Find("Wink")->GetComponent<engine::SkinnedMeshRenderer>();
    EXPECT_FLOAT_EQ(wink->GetBlendShapeWeight(0), 0.0f) << "node weights replace the mesh's";
    EXPECT_FLOAT_EQ(wink->GetBlendShapeWeight(1), 100.0f);
}

TEST_F(GltfLoaderTest, MaterialsCarryBaseColourTextureAndCustomProperties) {
    GltfTestFile file;
    // The PNG sits in the model's own buffer, and the image refers to it by view index. Its red of
    // 200 is looked for again in the loaded texture.
    const int image = file.AddView(PngBytes(2, 1, 200));
    file.Add("images", {{"name", "SkinTex"}, {"bufferView", image}, {"mimeType", "image/png"}});
    file.Add("samplers", {{"wrapS", 33071}, {"wrapT", 33071}});
    file.Add("textures", {{"source", 0}, {"sampler", 0}});
    content.Write("Textures/Makeup.png", std::string());
    {
        // A one-pixel PNG written as a content file of its own, not embedded, so that _MakeupTex
        // can name it as a resource without an extension.
        platform::ImageData makeup{1, 1, {9, 8, 7, 255}};
        std::string problem;
        const auto bytes = platform::EncodePng(makeup, problem);
        content.Write("Textures/Makeup.png",
                      std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }
    // The extras cover each way a value is read: four numbers or three as a colour, one number as
    // a float, a string as a texture name. The last two entries, a texture that does not exist and
    // a boolean, must each be reported.
    file.Add("materials",
             {{"name", "Body"},
              {"pbrMetallicRoughness",
               {{"baseColorFactor", {0.5, 0.25, 1.0, 0.75}}, {"baseColorTexture", {{"index", 0}}}}},
              {"alphaMode", "MASK"},
              {"alphaCutoff", 0.4},
              {"extras",
               {{"_Color2", {0.1, 0.2, 0.3, 0.4}},
                {"_RimColor", {1.0, 0.0, 0.0}},
                {"_Outline", 0.5},
                {"_MakeupTex", "Textures/Makeup"},
                {"_CheekTex", "Textures/Nowhere"},
                {"_Flag", true}}}});
    file.Add("materials", {{"name", "Plain"}});
    // Becomes mesh 0, which the Body node refers to; the mesh added next is mesh 1.
    AddQuad(file, 0);
    // Neither primitive has indices, and the second has no material either, so both gaps must be
    // filled by the loader.
    file.Add("meshes",
             {{"name", "Quad2"},
              {"primitives",
               {{{"attributes", {{"POSITION", file.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3")}}},
                 {"material", 1}},
                {{"attributes", {{"POSITION", file.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3")}}}}}}});
    file.Add("nodes", {{"name", "Body"}, {"mesh", 0}});
    file.Add("nodes", {{"name", "Other"}, {"mesh", 1}});
    file.Add("scenes", {{"nodes", {0, 1}}});

    // Opened before the load, because the warnings checked further down are logged while it runs.
    LogCapture log;
    auto model = Load(file);
    ASSERT_NE(model, nullptr);
    auto* renderer = model->Find("Body")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // SkinnedMeshRenderer derives from MeshRenderer, so finding a MeshRenderer does not yet show
    // which of the two was made. The cast tells them apart.
    EXPECT_EQ(dynamic_cast<engine::SkinnedMeshRenderer*>(renderer), nullptr)
        << "a plain mesh gets a plain renderer";
    const auto* material = renderer->GetMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Name(), "Body");
    EXPECT_EQ(material->Shader(), "Toon");
    EXPECT_EQ(material->GetColor("_Color"), glm::vec4(0.5f, 0.25f, 1.0f, 0.75f));
    auto diffuse = material->GetTexture("_Diffuse");
    ASSERT_NE(diffuse, nullptr);
    EXPECT_EQ(diffuse->Name(), "SkinTex");
    EXPECT_EQ(diffuse->Width(), 2);
    EXPECT_EQ(diffuse->Pixels()[0], 200);
    EXPECT_FALSE(diffuse->repeat) << "clamped by its sampler";
    EXPECT_EQ(material->GetColor("_Color2"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(material->GetColor("_RimColor"), glm::vec4(1, 0, 0, 1)) << "three numbers are an opaque colour";
    EXPECT_FLOAT_EQ(material->GetFloat("_Outline"), 0.5f);
    // The threshold arrives as an ordinary float property. It is set here because the alpha mode
    // is MASK; the Plain material below has none.
    EXPECT_FLOAT_EQ(material->GetFloat("_Cutoff"), 0.4f) << "a cut-out material keeps its alpha threshold";
    auto makeup = material->GetTexture("_MakeupTex");
    ASSERT_NE(makeup, nullptr);
    // Loading the same name again gives the very same object, so models that name one texture do
    // not each hold a copy.
    EXPECT_EQ(makeup, store.Load<engine::Texture>("Textures/Makeup"))
        << "named textures are shared resources";
    // A missing texture costs only its own property: the warning is logged, the property stays
    // unset and the rest of the model still loads.
    EXPECT_FALSE(material->HasTexture("_CheekTex"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "material \"Body\": _CheekTex: no texture \"Textures/Nowhere\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "material \"Body\": _Flag: neither a colour, a number nor a texture name"));

    auto* other = model->Find("Other")->GetComponent<engine::MeshRenderer>();
    // One material for each primitive, in order, including the primitive that names none; that one
    // gets a material called Default.
    ASSERT_EQ(other->materials.size(), 2u);
    EXPECT_EQ(other->materials[0]->Name(), "Plain");
    EXPECT_EQ(other->materials[0]->GetColor("_Color"), glm::vec4(1.0f)) << "the glTF default base colour";
    EXPECT_FALSE(other->materials[0]->HasFloat("_Cutoff")) << "an opaque material cuts nothing out";
    EXPECT_EQ(other->materials[1]->Name(), "Default");
}

TEST_F(GltfLoaderTest, ABinaryFileLoadsWithItsEmbeddedImage) {
    GltfTestFile file;
    const int image = file.AddView(PngBytes(3, 2, 77));
    // This image has no name and its texture has no sampler, the two things the previous test
    // supplied.
    file.Add("images", {{"bufferView", image}, {"mimeType", "image/png"}});
    file.Add("textures", {{"source", 0}});
    file.Add("materials",
             {{"name", "Hair"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}});
    AddQuad(file, 0);
    file.Add("nodes", {{"name", "Hair"}, {"mesh", 0}});
    file.Add("scenes", {{"nodes", {0}}});
    // Glb() gives one file with the JSON and the buffer together. The load below uses a name
    // without an extension just as for .gltf, so the store has to find either kind.
    content.Write("Item/Hair/Hair_01.glb", file.Glb());

    auto model = store.LoadTemplate("Item/Hair/Hair_01");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), "Hair_01");
    const auto* renderer = model->Find("Hair")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Counted from the six indices, not from the four vertices.
    EXPECT_EQ(renderer->mesh->TriangleCount(), 2u);
    auto texture = renderer->GetMaterial()->GetTexture("_Diffuse");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    // Pixels are stored as four bytes each, so index 4 is where the second one starts.
    EXPECT_EQ(texture->Pixels()[4], 77) << "second pixel's red";
    EXPECT_TRUE(texture->repeat) << "no sampler: glTF repeats";
}

TEST_F(GltfLoaderTest, AnimationsBecomeStatesOfTheRootAnimatorWithPathsFromTheRoot) {
    GltfTestFile file;
    // Takes mesh index 0 for Box; the Face mesh below is then 1.
    AddQuad(file);
    // One pair of key times, 0 and 1 second, shared by all the samplers, which makes both clips
    // one second long.
    const int times = file.AddFloats({0, 1}, "SCALAR");
    const int moves = file.AddFloats({0, 0, 0, 2, 0, 0}, "VEC3");
    // No rotation at the first key and a quarter turn about y at the second.
    const int turns = file.AddFloats({0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f}, "VEC4");
    // The mesh has one morph target, so each key holds a single weight.
    const int smiles = file.AddFloats({0, 1}, "SCALAR");
    // Cubic-spline keys: in-tangent, value, out-tangent.
    const int spline = file.AddFloats({9, 9, 9, 1, 1, 1, 9, 9, 9, 9, 9, 9, 3, 3, 3, 9, 9, 9}, "VEC3");
    const int morphPositions = file.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    file.Add("meshes", {{"name", "Face"},
                        {"primitives",
                         {{{"attributes", {{"POSITION", morphPositions}}},
                           {"targets", {{{"POSITION", morphPositions}}}}}}}});
    file.Add("nodes", {{"name", "Armature"}, {"children", {1}}});
    file.Add("nodes", {{"name", "Box"}, {"mesh", 0}});
    file.Add("nodes", {{"name", "Face"}, {"mesh", 1}});
    file.Add("scenes", {{"nodes", {0, 2}}});
    // A channel's sampler number counts within this animation's own list, while its node number
    // counts over the whole file. The four channels cover each kind of target: position, rotation,
    // blend weights and scale.
    file.Add("animations", {{"name", "Idle"},
                            {"samplers",
                             {{{"input", times}, {"output", moves}},
                              {{"input", times}, {"output", turns}, {"interpolation", "STEP"}},
                              {{"input", times}, {"output", smiles}},
                              {{"input", times}, {"output", spline}, {"interpolation", "CUBICSPLINE"}}}},
                            {"channels",
                             {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
                              {{"sampler", 1}, {"target", {{"node", 1}, {"path", "rotation"}}}},
                              {{"sampler", 2}, {"target", {{"node", 2}, {"path", "weights"}}}},
                              {{"sampler", 3}, {"target", {{"node", 0}, {"path", "scale"}}}}}}});
    // Shares its key data with Idle but moves Armature, and comes second so that the start state
    // can be told from a later one.
    file.Add("animations",
             {{"name", "Wave"},
              {"samplers", {{{"input", times}, {"output", moves}}}},
              {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}}}}});

    auto model = Load(file);
    ASSERT_NE(model, nullptr);
    const auto* animator = model->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->LayerCount(), 1);
    EXPECT_EQ(animator->layers[0].name, "Base Layer");
    EXPECT_TRUE(animator->HasState(0, "Idle"));
    EXPECT_TRUE(animator->HasState(0, "Wave"));
    EXPECT_EQ(animator->CurrentState(), "Idle") << "the first animation plays from the start";
    const auto& clip = *animator->layers[0].states[0].clip;
    EXPECT_FLOAT_EQ(clip.duration, 1.0f);
    ASSERT_EQ(clip.channels.size(), 4u);
    // The path starts below the root and leaves out the root's own name, so it still resolves on a
    // copy whatever the copy is called.
    EXPECT_EQ(clip.channels[0].path, "Armature/Box");
    EXPECT_EQ(clip.channels[1].interpolation, engine::AnimationChannel::Interpolation::Step);
    // Each key has three triples in the file and only the middle one is the value. The 9s are
    // tangents, so a 9 in this list would mean the wrong triple was read.
    EXPECT_EQ(clip.channels[3].values, (std::vector<float>{1, 1, 1, 3, 3, 3}))
        << "spline keys keep their values";

    // Played on a copy in a scene: half a second in at ten frames a second.
    host.GetTime().targetFrameRate = 10;
    auto* copy = host.Instantiate(*model);
    host.RunFrames(5);
    auto* box = copy->Find("Armature/Box");
    // Half of the way from 0 to 2 after five frames of 0.1 seconds.
    EXPECT_NEAR(box->GetTransform().LocalPosition().x, 1.0f, 1e-4f);
    // Blending would have turned the box by 45 degrees by now, with a w of about 0.924; holding
    // the first key keeps it at 1.
    EXPECT_NEAR(box->GetTransform().LocalRotation().w, 1.0f, 1e-5f) << "a step key holds until the next";
    // The weight is halfway from 0 to 1 and is then scaled by 100, as the default weights are.
    EXPECT_NEAR(copy->Find("Face")->GetComponent<engine::SkinnedMeshRenderer>()->GetBlendShapeWeight(0),
                50.0f, 1e-3f);
    // Midway between the spline's two values, 1 and 3.
    EXPECT_NEAR(copy->Find("Armature")->GetTransform().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(model->Find("Armature/Box")->GetTransform().LocalPosition(), glm::vec3(0.0f))
        << "the template never moves";
}

TEST_F(GltfLoaderTest, NodeExtrasAddComponentsWithReferencesFromTheRoot) {
    GltfTestFile file;
    // The type picks the component to add, and the other keys set its fields. The head is an
    // object path, which has to be turned into a reference.
    const nlohmann::json solver{
        {"type", "LookAtSolver"}, {"head", "Armature/Head"}, {"maxAngle", 20}, {"enabled", false}};
    file.Add("nodes", {{"name", "Armature"}, {"children", {1}}});
    file.Add("nodes", {{"name", "Head"}, {"extras", {{"components", {solver}}}}});
    // Blender keeps nested lists poorly, so the list may come as JSON text.
    file.Add("nodes",
             {{"name", "Neck"}, {"extras", {{"components", nlohmann::json::array({solver}).dump()}}}});
    file.Add("scenes", {{"nodes", {0, 2}}});

    auto model = Load(file);
    ASSERT_NE(model, nullptr);
    // Both forms of the list must give the same component. Neck lies outside Armature, so its path
    // can only resolve from the root, not from the node that carries it.
    for (const char* path : {"Armature/Head", "Neck"}) {
        auto* lookAt = model->Find(path)->GetComponent<engine::LookAtSolver>();
        ASSERT_NE(lookAt, nullptr) << path;
        EXPECT_EQ(lookAt->head.Get(), model->Find("Armature/Head")) << path;
        EXPECT_FLOAT_EQ(lookAt->maxAngle, 20.0f) << path;
        // A component can be switched off in the file and stays off after loading.
        EXPECT_FALSE(lookAt->Enabled()) << path;
    }
    auto* copy = host.Instantiate(*model);
    // As with bones, the reference must lead to the copy's own head and not to the template's.
    EXPECT_EQ(copy->Find("Neck")->GetComponent<engine::LookAtSolver>()->head.Get(),
              copy->Find("Armature/Head"));
}

TEST_F(GltfLoaderTest, AFileThatDoesNotLoadLogsItsPathAndTheReason) {
    struct Case {
        const char* file;
        std::string text;
        const char* reason;  // part of the loader's own explanation
    };
    GltfTestFile outOfRange;
    // Valid JSON that fails later: there is one vertex, but the triangle asks for vertices 0, 1
    // and 2. The inner Add calls run first, so both accessors exist by the time the mesh is added.
    outOfRange.Add("meshes", {{"primitives",
                               {{{"attributes", {{"POSITION", outOfRange.AddFloats({0, 0, 0}, "VEC3")}}},
                                 {"indices", outOfRange.AddShorts({0, 1, 2})}}}}});
    outOfRange.Add("nodes", {{"name", "Broken"}, {"mesh", 0}});
    // The three cases fail at different stages: reading the JSON, reading the binary container,
    // and checking the mesh data. The file names differ so that no case finds another's file.
    const std::vector<Case> cases = {
        {"Broken/Text.gltf", "this is not JSON", "parse error"},
        {"Broken/Binary.glb", "glTF but not really", "Too short data size for glTF Binary"},
        {"Broken/Indices.gltf", outOfRange.Text(), "index past its vertices"},
    };
    for (const auto& c : cases) {
        content.Write(c.file, c.text);
        // A new capture for each case, so the count of one error below does not include the errors
        // of earlier cases.
        LogCapture log;
        // Cuts at the last dot, so "Broken/Text.gltf" is loaded as "Broken/Text".
        const std::string name = std::string(c.file).substr(0, std::string(c.file).rfind('.'));
        EXPECT_EQ(store.LoadTemplate(name), nullptr) << c.file;
        const auto errors = log.Texts(LogLevel::Error);
        // One failure is reported once, not again by each layer it passes through. This also has
        // to stop the test when the list is empty, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.file;
        // The message must give the full path with its extension, because the resource name alone
        // does not say which file was read.
        EXPECT_NE(errors[0].find((content.Path() / c.file).string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
}

}  // namespace
