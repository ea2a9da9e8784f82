// The dressed, posed character as a binary glTF file: it reads back through
// our own loader with the node, mesh and material counts it was written
// with, and those follow the scene (every active object, every drawn
// renderer), with the pose and the expression as they are on screen.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "app/screens/ScreenFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/GltfLoader.h"
#include "support/TempDir.h"

namespace {

using testsupport::ScreenFixture;

// Counts the object itself without looking at its own flag, then goes into active children. An
// inactive child drops out with its whole subtree: a root with one active child that has one
// inactive child gives 2.
std::size_t ActiveObjects(const engine::GameObject& object) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (object.Child(i)->ActiveSelf()) count += ActiveObjects(*object.Child(i));
    return count;
}

class ModelExport : public ScreenFixture {
protected:
    void SetUp() override {
        // Items can be put on only in play, so this comes before the clicks. The pairs are type
        // and id, while ItemButtonClicked takes the id first.
        EnterPlay();
        // A top, shoes, hair and a hat over the default outfit, and an expression.
        for (const auto& [type, id] : {std::pair{"shirts", 100},
                                       {"shoes", 300},
                                       {"hair", 30},
                                       {"hat", 100},
                                       {"facial", 3},
                                       {"animation", 1}})
            Context()->ItemButtonClicked(id, type);
        host->RunFrame();
    }
    std::filesystem::path Write(const std::vector<std::byte>& bytes) {
        const auto path = files.Path() / "outfit.glb";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the loader opens it. Binary mode keeps bytes that look like line ends
        // unchanged.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    testsupport::TempDir files;
};

TEST_F(ModelExport, TheFileReadsBackWithTheCountsOfTheScene) {
    const auto file = Context()->ExportModelFile();
    ASSERT_TRUE(file);
    const auto& counts = file->counts;
    EXPECT_EQ(counts.nodes, ActiveObjects(*Context()->targetModel));
    EXPECT_GT(counts.meshes, 5u);
    EXPECT_GT(counts.images, 0u);
    EXPECT_EQ(counts.animations, 1u);

    const auto loaded = engine::GltfLoader::Load(*host, Write(file->bytes), "Exported");
    ASSERT_TRUE(loaded);
    // The loader puts the exported root under an object of its own, so the counts are compared
    // from the first child down.
    ASSERT_EQ(loaded->ChildCount(), 1u);
    EXPECT_EQ(ActiveObjects(*loaded->Child(0)), counts.nodes);
    const auto renderers = loaded->GetComponentsInChildren<engine::MeshRenderer>(true);
    EXPECT_EQ(renderers.size(), counts.meshes);
    // A set, because renderers may share a material and the file counts a shared one once.
    std::set<const engine::Material*> materials;
    for (const auto* renderer : renderers)
        for (const auto& material : renderer->materials) materials.insert(material.get());
    EXPECT_EQ(materials.size(), counts.materials);
    EXPECT_TRUE(loaded->GetComponent<engine::Animator>()) << "the current clip comes back as a state";

    // The expression's weights travel with the face.
    const engine::GameObject* head = Model().baseHead.Get();
    std::string path;
    // Builds the path from the head upwards, putting each parent in front: "Head", then
    // "Neck/Head". The model's root is left out, since Find starts at its copy.
    for (const auto* at = head; at != Context()->targetModel.Get(); at = at->Parent())
        path = at->Name() + (path.empty() ? "" : "/" + path);
    const auto* face = head->GetComponent<engine::SkinnedMeshRenderer>();
    const auto* copy = loaded->Child(0)->Find(path)->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(copy) << path;
    // If all weights were zero, the comparison would pass even when the export dropped them. The
    // sum shows that there was an expression to carry over.
    float sum = 0.0f;
    for (int i = 0; i < face->BlendShapeCount(); ++i) {
        EXPECT_NEAR(copy->GetBlendShapeWeight(i), face->GetBlendShapeWeight(i), 1e-3f) << i;
        sum += face->GetBlendShapeWeight(i);
    }
    EXPECT_GT(sum, 0.0f) << "expression 3 sets a shape";
}

TEST_F(ModelExport, CameraModeWritesItIntoTheGalleryBesideThePictures) {
    Context()->HandleUIMessage("CameraButton");
    ASSERT_EQ(CurrentScreen(), "CameraMode");
    Context()->HandleUIMessage("CameraModeExport3D");
    ASSERT_EQ(fakes.gallery.files.size(), 1u);
    const auto& [path, bytes] = *fakes.gallery.files.begin();
    EXPECT_TRUE(path.starts_with("gallery/Vestiqora/Photo_")) << path;
    EXPECT_TRUE(path.ends_with(".glb")) << path;
    // A binary glTF file starts with these four bytes, so this tells a real model from a picture
    // saved under the wrong ending.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 4), "glTF");
    EXPECT_EQ(fakes.alert.shows.back().message,
              vestiqora::StyleDB::GetStringByIndex(vestiqora::GameContext::kModelSaved));

    // The same button again with a gallery that refuses the file: the user must get the failure
    // text and not the success text. Reading the newest dialog keeps the first export's message
    // out of it.
    fakes.gallery.fail = true;
    Context()->HandleUIMessage("CameraModeExport3D");
    EXPECT_EQ(fakes.alert.shows.back().message,
              vestiqora::StyleDB::GetStringByIndex(vestiqora::GameContext::kModelFailed));
}

}  // namespace
