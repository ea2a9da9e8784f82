// Host::Instantiate: what a copy of an object tree keeps, where references
// inside the copy point, and which hooks the copy receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HostFixture.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace {

using enginetest::HostFixture;
using enginetest::Probe;
using Entries = std::vector<std::string>;
using engine::GameObject;
using engine::Handle;

// Holds references to a part of its own tree and to something outside it.
class Linker : public engine::Cloneable<Linker> {
public:
    // Points into the copied tree, as do childProbe and self, so the copy needs its own targets
    // for these three.
    Handle<GameObject> child;
    Handle<Probe> childProbe;
    // Its target is not part of the tree, so original and copy must share it.
    Handle<GameObject> outside;
    Handle<GameObject> self;

    // Called on a copied component with the map from originals to copies. A handle into the tree
    // that is not passed on here would go on pointing at the original. The outside handle is
    // passed too, which shows that Remap leaves targets alone when the map does not hold them.
    void RemapReferences(const engine::CloneMap& map) override {
        child.Remap(map);
        childProbe.Remap(map);
        outside.Remap(map);
        self.Remap(map);
    }
};

// Derives from Component directly and not through Cloneable, so Instantiate has no means of
// copying it.
class Opaque : public engine::Component {};

class InstantiateTest : public HostFixture {
protected:
    // Root (inactive) with a probe; Icon (moved, rotated, scaled, with a
    // probe) holding Badge (inactive).
    GameObject& BuildOriginal() {
        auto& root = host.CreateObject("Root");
        // Switched off before any probe is added, so that building the tree awakens nothing.
        root.SetActive(false);
        auto& rootProbe = AddProbe(root, "root");
        rootProbe.value = 7;
        auto& icon = root.CreateChild("Icon");
        icon.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        icon.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
        icon.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
        auto& iconProbe = AddProbe(icon, "icon");
        // Differs from the root's 7, so a value taken from the wrong probe would show.
        iconProbe.value = 11;
        iconProbe.SetEnabled(false);
        icon.CreateChild("Badge").SetActive(false);
        return root;
    }
};

TEST_F(InstantiateTest, CopyKeepsNamesActiveFlagsLocalTransformsAndComponentFields) {
    auto& original = BuildOriginal();
    auto* copy = host.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &original);

    EXPECT_EQ(copy->Name(), "Root");
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetScene(), &host.Scenes().ActiveScene());
    // No parent was given, so the copy becomes a root object of the active scene.
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->GetComponent<Probe>()->value, 7);
    EXPECT_EQ(copy->GetComponent<Probe>()->Tag(), "root");

    auto* icon = copy->Find("Icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon, original.Find("Icon"));
    EXPECT_TRUE(icon->ActiveSelf());
    const auto& t = icon->GetTransform();
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(t.LocalScale(), glm::vec3(2.0f, 2.0f, 1.0f));
    // An exact comparison of a rotation that is not the identity: the stored value must be carried
    // over as it is.
    EXPECT_EQ(t.LocalRotation(), original.Find("Icon")->GetTransform().LocalRotation());
    auto* iconProbe = icon->GetComponent<Probe>();
    ASSERT_NE(iconProbe, nullptr);
    EXPECT_NE(iconProbe, original.Find("Icon")->GetComponent<Probe>());
    EXPECT_EQ(iconProbe->value, 11);
    EXPECT_FALSE(iconProbe->Enabled());
    // The copied component must refer back to its new object and not to the one it was copied
    // from.
    EXPECT_EQ(&iconProbe->GetGameObject(), icon);

    auto* badge = copy->Find("Icon/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->ActiveSelf());

    // The copy is its own tree: changing it leaves the original alone.
    copy->GetComponent<Probe>()->value = 99;
    EXPECT_EQ(original.GetComponent<Probe>()->value, 7);
}

TEST_F(InstantiateTest, CopyOfAnInactiveTreeGetsNoHooksUntilActivated) {
    auto& original = BuildOriginal();
    journal.Take();
    auto* copy = host.Instantiate(original);
    host.RunFrame();
    // Both the original and the copy have an inactive root, so neither writes anything during the
    // frame.
    EXPECT_TRUE(journal.Entries().empty());

    copy->SetActive(true);
    // The icon probe was copied disabled: awoken, not enabled.
    EXPECT_EQ(journal.Take(), (Entries{"root.Awake", "root.OnEnable", "icon.Awake"}));
}

TEST_F(InstantiateTest, CopyOfALiveActiveObjectIsAwokenWhereItIsActive) {
    auto& original = host.CreateObject("Original");
    AddProbe(original, "top");
    auto& off = original.CreateChild("Off");
    off.SetActive(false);
    AddProbe(off, "off");
    // The original has now been started. The copy must not take over that state, or it would miss
    // its own Start.
    host.RunFrame();
    journal.Take();

    auto& parent = host.CreateObject("Parent");
    auto* copy = host.Instantiate(original, &parent);
    // The probe on Off is absent: the inactive flag is copied before it could be awoken, although
    // the tree around it is live.
    EXPECT_EQ(journal.Take(), (Entries{"top.Awake", "top.OnEnable"}));
    EXPECT_EQ(copy->Parent(), &parent);
    EXPECT_EQ(parent.Child(0), copy);
    host.RunFrame();
    // Both the original and the copy update; only the copy starts.
    EXPECT_EQ(journal.Take(), (Entries{"top.Start", "top.Update", "top.Update"}));
}

TEST_F(InstantiateTest, ReferencesIntoTheCopiedTreeAreRemappedAndOthersAreLeftAlone) {
    auto& elsewhere = host.CreateObject("Elsewhere");
    auto& original = host.CreateObject("Original");
    auto& child = original.CreateChild("Child");
    auto& childProbe = AddProbe(child, "child");
    auto& linker = original.AddComponent<Linker>();
    // The handles lead to a child, a component on that child, and the linker's own object, so the
    // map has to cover objects and components alike and include the root.
    linker.child = &child;
    linker.childProbe = &childProbe;
    linker.outside = &elsewhere;
    linker.self = &original;

    auto* copy = host.Instantiate(original);
    auto* copied = copy->GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->child == copy->Find("Child"));
    EXPECT_TRUE(copied->childProbe == copy->Find("Child")->GetComponent<Probe>());
    EXPECT_TRUE(copied->self == copy);
    EXPECT_TRUE(copied->outside == &elsewhere);

    // The original still points into its own tree.
    EXPECT_TRUE(linker.child == &child);
    EXPECT_TRUE(linker.childProbe == &childProbe);
    EXPECT_TRUE(linker.self == &original);

    // The copy's handles follow the copy, not the original.
    host.Destroy(&original);
    host.RunFrame();
    EXPECT_TRUE(copied->child);
    EXPECT_TRUE(copied->childProbe);
}

TEST_F(InstantiateTest, ComponentsThatCannotBeCopiedAreLeftOutWithAWarning) {
    auto& original = host.CreateObject("Original");
    // One such component sits on the root and another on a child, so the search must reach every
    // level. The warnings come parent first.
    original.AddComponent<Opaque>();
    AddProbe(original, "kept");
    original.CreateChild("Inner").AddComponent<Opaque>();

    engine::LogCapture log;
    auto* copy = host.Instantiate(original);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (Entries{"Instantiate: a component of Original cannot be copied and is left out",
                       "Instantiate: a component of Inner cannot be copied and is left out"}));
    EXPECT_EQ(copy->GetComponent<Opaque>(), nullptr);
    EXPECT_EQ(copy->Find("Inner")->GetComponent<Opaque>(), nullptr);
    ASSERT_NE(copy->GetComponent<Probe>(), nullptr);
    // The probe is the sole component left, so no empty place is kept for the one that was
    // dropped.
    EXPECT_EQ(copy->Components().size(), 1u);
}

}  // namespace
