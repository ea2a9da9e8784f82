// Layout nodes that start as a copy of a template: a JSON wrapper adding
// components and children to a loaded model, a child node copying a model,
// and the errors for a missing template or a scene root asking for one.
#include <gtest/gtest.h>

#include <string>

#include "engine/HostFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtSolver.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/GltfTestFile.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/LayoutBuilder.h"

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using enginetest::GltfTestFile;

// Checks how layouts that name a template turn into game objects. The fixture's constructor writes
// a small skinned and animated model into the content as "Character/Body". Two tests then write a
// layout JSON around it and load that through the store, and the last hands JSON straight to a
// LayoutBuilder. The results are compared by name, child order and component, and references by
// pointer, so one that leads into another copy of the model fails.
class GltfTemplateNodeTest : public enginetest::HostFixture {
protected:
    // "Character/Body": Armature/Head as a joint of a skinned "Skin" mesh,
    // with an animation, so the copy carries an animator and bone references.
    GltfTemplateNodeTest() {
        GltfTestFile file;
        const int positions = file.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
        // Twelve bytes make three vertices with four joint indices each. All are 0, the first
        // entry of the skin's joint list, and the weights below put the full 1 on that first
        // influence.
        const int joints = file.AddBytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "VEC4");
        const int weights = file.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
        file.Add(
            "meshes",
            {{"primitives",
              {{{"attributes", {{"POSITION", positions}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}}}}}});
        // Nodes get their index from the order of these calls: Armature 0, Head 1, Skin 2. The
        // children, joints, scene and animation target refer to those numbers, so a node inserted
        // between them shifts the references.
        file.Add("nodes", {{"name", "Armature"}, {"children", {1}}});
        file.Add("nodes", {{"name", "Head"}, {"translation", {0, 1.5, 0}}});
        file.Add("nodes", {{"name", "Skin"}, {"mesh", 0}, {"skin", 0}});
        file.Add("skins", {{"joints", {1}}});
        // Only the two roots are listed, since Head is reached through Armature. They become the
        // first two children of anything that copies the model.
        file.Add("scenes", {{"nodes", {0, 2}}});
        // A single key at time 0 puts Head at y = 2 while the node itself rests at 1.5, so the
        // height alone tells whether the animation has been applied.
        const int times = file.AddFloats({0}, "SCALAR");
        const int moves = file.AddFloats({0, 2, 0}, "VEC3");
        file.Add("animations",
                 {{"name", "Idle"},
                  {"samplers", {{{"input", times}, {"output", moves}}}},
                  {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}}}});
        content.Write("Character/Body.gltf", file.Text());
    }
};

TEST_F(GltfTemplateNodeTest, AWrapperTemplateIsTheModelWithItsOwnNameComponentsAndChildren) {
    // The reference paths begin at the wrapper's own name and run on into nodes that exist only
    // once the model has been copied, so they can be resolved only after that.
    content.Write("Character/Girl.json", R"({
        "name": "Girl", "template": "Character/Body", "position": [0, 0.5, 0],
        "components": [{"type": "LookAtSolver", "head": "Girl/Armature/Head", "target": "Girl/Eyes", "maxAngle": 40}],
        "children": [{"name": "Eyes", "position": [0, 1.5, 3]}]
    })");
    LogCapture log;
    auto girl = store.LoadTemplate("Character/Girl");
    ASSERT_NE(girl, nullptr);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(girl->Name(), "Girl");
    EXPECT_EQ(girl->GetTransform().LocalPosition(), glm::vec3(0, 0.5f, 0));
    // Two roots come from the model and one child from the wrapper, and the wrapper's child goes
    // last.
    ASSERT_EQ(girl->ChildCount(), 3u);
    EXPECT_EQ(girl->Child(0)->Name(), "Armature");
    EXPECT_EQ(girl->Child(1)->Name(), "Skin");
    EXPECT_EQ(girl->Child(2)->Name(), "Eyes");
    ASSERT_NE(girl->GetComponent<engine::Animator>(), nullptr) << "the model's own components come along";
    auto* solver = girl->GetComponent<engine::LookAtSolver>();
    ASSERT_NE(solver, nullptr);
    EXPECT_EQ(solver->head.Get(), girl->Find("Armature/Head")) << "references reach into the copied model";
    EXPECT_EQ(solver->target.Get(), girl->Find("Eyes"));
    EXPECT_FLOAT_EQ(solver->maxAngle, 40.0f);
    auto* skin = girl->Find("Skin")->GetComponent<engine::SkinnedMeshRenderer>();
    EXPECT_EQ(skin->bones[0].Get(), girl->Find("Armature/Head"))
        << "the wrapper holds its own copy of the model";

    // Loaded after the wrapper, so a name or component written into the model instead of into a
    // copy would show up here.
    auto model = store.LoadTemplate("Character/Body");
    EXPECT_EQ(model->Name(), "Body") << "the model template itself is unchanged";
    EXPECT_EQ(model->GetComponent<engine::LookAtSolver>(), nullptr);

    // Instantiating copies a second time, and both the solver's reference and the skin's bones
    // must now lead to this copy's Head rather than to the template's.
    auto* copy = host.Instantiate(*girl);
    auto* copiedSolver = copy->GetComponent<engine::LookAtSolver>();
    EXPECT_EQ(copiedSolver->head.Get(), copy->Find("Armature/Head"));
    EXPECT_EQ(copy->Find("Skin")->GetComponent<engine::SkinnedMeshRenderer>()->bones[0].Get(),
              copy->Find("Armature/Head"));
    host.RunFrame();
    EXPECT_FLOAT_EQ(copy->Find("Armature/Head")->GetTransform().LocalPosition().y, 2.0f)
        << "the copy's animator plays";
    // The template keeps its rest height of 1.5 after the frame, so the copy's animator moves only
    // the copy's nodes.
    EXPECT_FLOAT_EQ(girl->Find("Armature/Head")->GetTransform().LocalPosition().y, 1.5f);
}

TEST_F(GltfTemplateNodeTest, AChildNodeCopiesATemplateAndKeepsTheModelsNameUnlessGiven) {
    // The first two children copy the same model, so the head path has to pass through "Twin" to
    // pick the second copy.
    content.Write("Room.json", R"({
        "name": "Room",
        "children": [{"template": "Character/Body"},
                     {"name": "Twin", "template": "Character/Body", "components": [{"type": "LookAtSolver", "head": "Room/Twin/Armature/Head"}]},
                     {"name": "Ghost", "template": "Character/Nobody"}]
    })");
    LogCapture log;
    auto room = store.LoadTemplate("Room");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->ChildCount(), 3u);
    // With no name in the layout the node takes the name of the template's root, "Body".
    EXPECT_EQ(room->Child(0)->Name(), "Body");
    EXPECT_NE(room->Child(0)->GetComponent<engine::Animator>(), nullptr);
    EXPECT_EQ(room->Child(1)->Name(), "Twin");
    EXPECT_EQ(room->Child(1)->GetComponent<engine::LookAtSolver>()->head.Get(),
              room->Find("Twin/Armature/Head"));
    EXPECT_EQ(room->Child(2)->Name(), "Ghost") << "a missing template still leaves the node";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ghost: no template \"Character/Nobody\""));
}

TEST_F(GltfTemplateNodeTest, AnExistingRootCannotBecomeACopy) {
    // The root exists before the builder sees the layout, so there is no new object for a template
    // to be copied into.
    auto& root = host.CreateObject("Stage");
    engine::LayoutBuilder builder(host, "Stage.json");
    LogCapture log;
    builder.Fill(root,
                 nlohmann::json::parse(R"({"template": "Character/Body", "children": [{"name": "Floor"}]})"));
    // The message leads with the source name given to the builder, then the node's name, then the
    // offending key.
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "Stage.json: Stage: template: only child nodes and template files copy templates"));
    EXPECT_NE(root.Find("Floor"), nullptr) << "the rest of the node is still built";
}

}  // namespace
