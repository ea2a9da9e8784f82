// Which hooks a component receives, when, and in what order, as objects are
// created, activated, disabled and destroyed, including by other hooks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/HostFixture.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace {

using enginetest::HostFixture;
using enginetest::Probe;
using Entries = std::vector<std::string>;
using engine::GameObject;
using engine::Handle;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LifecycleTest : public HostFixture {};

TEST_F(LifecycleTest, ComponentAddedToALiveActiveObjectIsAwokenAndEnabledAtOnce) {
    auto& a = host.CreateObject("A");
    auto& b = host.CreateObject("B");
    auto& probeA = AddProbe(a, "a");
    EXPECT_EQ(journal.Take(), (Entries{"a.Awake", "a.OnEnable"}));
    EXPECT_TRUE(probeA.IsActiveAndEnabled());
    AddProbe(b, "b");
    EXPECT_EQ(journal.Take(), (Entries{"b.Awake", "b.OnEnable"}));

    host.RunFrame();
    // Both components start before either is updated, so an Update may count on the Start of every
    // other component that was waiting at that point.
    EXPECT_EQ(journal.Take(), (Entries{"a.Start", "b.Start", "a.Update", "b.Update"}));
    host.RunFrames(2);
    EXPECT_EQ(journal.Take(), (Entries{"a.Update", "b.Update", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenWithItsActiveChildrenWhenFirstActivated) {
    auto& root = host.CreateObject("Root");
    // Deactivated before the probe is added, since a probe added to a live active object is awoken
    // at once.
    root.SetActive(false);
    AddProbe(root, "root");
    auto& child = root.CreateChild("Child");
    AddProbe(child, "child");
    auto& hidden = root.CreateChild("Hidden");
    hidden.SetActive(false);
    AddProbe(hidden, "hidden");
    host.RunFrame();
    EXPECT_TRUE(journal.Entries().empty());

    root.SetActive(true);
    // The root gets both its hooks before the child gets its first. Hidden is passed over because
    // its own flag is off.
    EXPECT_EQ(journal.Take(), (Entries{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    host.RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"root.Start", "child.Start", "root.Update", "child.Update"}));

    hidden.SetActive(true);
    EXPECT_EQ(journal.Take(), (Entries{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAnAncestorDisablesItsEnabledDescendantsAndReactivatingDoesNotAwakeAgain) {
    auto& root = host.CreateObject("Root");
    AddProbe(root, "root");
    auto& child = root.CreateChild("Child");
    AddProbe(child, "child");
    // Added enabled and then switched off, so it has been awoken but must not receive a second
    // OnDisable below.
    AddProbe(child, "off").SetEnabled(false);
    auto& grandchild = child.CreateChild("Grandchild");
    AddProbe(grandchild, "grand");
    host.RunFrame();
    journal.Take();

    root.SetActive(false);
    EXPECT_EQ(journal.Take(), (Entries{"root.OnDisable", "child.OnDisable", "grand.OnDisable"}));
    // ActiveInHierarchy needs every ancestor to be active, while ActiveSelf reports only the
    // object's own flag. Here the first is false and the second still true.
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    EXPECT_TRUE(grandchild.ActiveSelf());
    host.RunFrame();
    EXPECT_TRUE(journal.Take().empty());

    // A change below an inactive ancestor is remembered, not delivered.
    grandchild.SetActive(false);
    EXPECT_TRUE(journal.Take().empty());

    root.SetActive(true);
    // The grandchild's own flag was switched off in the meantime, so it stays silent. Awake is
    // absent because each component gets it once in its life.
    EXPECT_EQ(journal.Take(), (Entries{"root.OnEnable", "child.OnEnable"}));
    host.RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"root.Update", "child.Update"}));
}

TEST_F(LifecycleTest, SetEnabledDeliversOnDisableAndOnEnableOnceEachAndGatesUpdate) {
    auto& object = host.CreateObject("A");
    auto& probe = AddProbe(object, "p");
    host.RunFrame();
    journal.Take();

    probe.SetEnabled(false);
    // Repeating the same value must do nothing, or the hooks would no longer come in matching
    // pairs.
    probe.SetEnabled(false);
    EXPECT_EQ(journal.Take(), (Entries{"p.OnDisable"}));
    EXPECT_FALSE(probe.IsActiveAndEnabled());
    host.RunFrames(2);
    EXPECT_TRUE(journal.Take().empty());

    probe.SetEnabled(true);
    probe.SetEnabled(true);
    EXPECT_EQ(journal.Take(), (Entries{"p.OnEnable"}));
    host.RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"p.Update"}));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeActivationIsAwokenButNotEnabledOrStarted) {
    auto& object = host.CreateObject("A");
    object.SetActive(false);
    auto& probe = AddProbe(object, "p");
    probe.SetEnabled(false);
    EXPECT_TRUE(journal.Entries().empty());

    object.SetActive(true);
    EXPECT_EQ(journal.Take(), (Entries{"p.Awake"}));
    // Start is held back along with Update as long as the component is disabled, and comes in the
    // first frame after it is enabled.
    host.RunFrame();
    EXPECT_TRUE(journal.Take().empty());

    probe.SetEnabled(true);
    EXPECT_EQ(journal.Take(), (Entries{"p.OnEnable"}));
    host.RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"p.Start", "p.Update"}));
}

TEST_F(LifecycleTest, ObjectDestroyedDuringAnotherComponentsUpdateLivesUntilTheEndOfThatFrame) {
    auto& victim = host.CreateObject("Victim");
    auto& victimProbe = AddProbe(victim, "v");
    // Created after the victim, so it updates later. That is why the victim still gets its Update
    // in the frame in which it is destroyed.
    auto& killer = host.CreateObject("Killer");
    auto& killerProbe = AddProbe(killer, "k");
    host.RunFrame();
    journal.Take();

    const Handle<GameObject> victimHandle(&victim);
    const Handle<Probe> victimProbeHandle(&victimProbe);
    killerProbe.onUpdate = [&, fired = false](Probe&) mutable {
        if (!std::exchange(fired, true)) host.Destroy(&victim);
    };
    host.SetRenderer([&] {
        // Drawing comes between the updates and the removal, so the handle still leads to the
        // object, which by then is marked as about to go.
        journal.Add(victimHandle ? "render.alive" : "render.gone");
        if (victimHandle) {
            EXPECT_TRUE(victimHandle->IsDestroyPending());
        }
    });

    host.RunFrame();
    EXPECT_EQ(journal.Take(),
              (Entries{"v.Update", "k.Update", "render.alive", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_TRUE(victimHandle == nullptr);
    EXPECT_TRUE(victimProbeHandle == nullptr);
    EXPECT_EQ(host.Find("Victim"), nullptr);

    host.RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"k.Update", "render.gone"}));
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObjectAndSiblingsInPlace) {
    auto& object = host.CreateObject("A");
    auto& doomed = AddProbe(object, "doomed");
    AddProbe(object, "kept");
    host.RunFrame();
    journal.Take();

    const Handle<Probe> doomedHandle(&doomed);
    host.Destroy(&doomed);
    // Destroy only marks the component. Handles stay valid until the end of the next frame.
    EXPECT_TRUE(doomedHandle);
    EXPECT_EQ(object.GetComponent<Probe>()->Tag(), "kept");  // a doomed component is no longer found

    host.RunFrame();
    // The mark already keeps it from being updated, so it receives just the two closing hooks,
    // after the updates.
    EXPECT_EQ(journal.Take(), (Entries{"kept.Update", "doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_TRUE(doomedHandle == nullptr);
    EXPECT_EQ(object.Components().size(), 1u);
    EXPECT_EQ(host.Find("A"), &object);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsSubtreeAndNullsEveryHandle) {
    auto& parent = host.CreateObject("Parent");
    AddProbe(parent, "parent");
    auto& child = parent.CreateChild("Child");
    auto& childProbe = AddProbe(child, "child");
    auto& grandchild = child.CreateChild("Grandchild");
    AddProbe(grandchild, "grand");
    auto& hidden = parent.CreateChild("Hidden");
    hidden.SetActive(false);
    AddProbe(hidden, "hidden");
    host.RunFrame();
    journal.Take();

    const std::vector<Handle<GameObject>> objects{&parent, &child, &grandchild, &hidden};
    const Handle<Probe> probeHandle(&childProbe);
    host.Destroy(&parent);
    // Marking the parent must not null a handle early, neither its own nor one further down the
    // tree.
    for (const auto& handle : objects) EXPECT_TRUE(handle);

    host.RunFrame();
    for (const auto& handle : objects) EXPECT_TRUE(handle == nullptr);
    EXPECT_TRUE(probeHandle == nullptr);
    // The hidden child was never awoken, so it is never told it is destroyed.
    for (const char* tag : {"parent", "child", "grand"}) {
        // Counts are used instead of a full list, so the order within the subtree is left open.
        EXPECT_EQ(journal.CountOf(std::string(tag) + ".OnDisable"), 1u) << tag;
        EXPECT_EQ(journal.CountOf(std::string(tag) + ".OnDestroy"), 1u) << tag;
    }
    EXPECT_EQ(journal.CountOf("hidden.OnDestroy"), 0u);
    EXPECT_EQ(journal.CountOf("hidden.OnDisable"), 0u);
}

TEST_F(LifecycleTest, DestroyCalledFromOnDestroyTakesEffectInTheSameFrame) {
    auto& first = host.CreateObject("First");
    auto& second = host.CreateObject("Second");
    // This Destroy comes while the removals are already under way, so that work has to go on until
    // no marked object is left, not just through those marked at the outset.
    AddProbe(first, "first").onDestroy = [&](Probe&) { host.Destroy(&second); };
    AddProbe(second, "second");
    const Handle<GameObject> secondHandle(&second);

    host.Destroy(&first);
    host.RunFrame();
    EXPECT_TRUE(secondHandle == nullptr);
    EXPECT_EQ(journal.CountOf("second.OnDestroy"), 1u);
    EXPECT_TRUE(host.Scenes().ActiveScene().RootObjects().empty());
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateIsAwokenAtOnceAndStartsOnTheNextFrame) {
    auto& spawner = host.CreateObject("Spawner");
    auto& spawnerProbe = AddProbe(spawner, "spawner");
    host.RunFrame();
    journal.Take();

    spawnerProbe.onUpdate = [&, fired = false](Probe&) mutable {
        if (!std::exchange(fired, true)) AddProbe(host.CreateObject("Spawned"), "spawned");
    };
    host.RunFrame();
    // The new object gets its first two hooks inside the running update, but the pass in progress
    // does not reach it, so neither Start nor Update appears.
    EXPECT_EQ(journal.Take(), (Entries{"spawner.Update", "spawned.Awake", "spawned.OnEnable"}));
    host.RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"spawned.Start", "spawner.Update", "spawned.Update"}));
}

TEST_F(LifecycleTest, HooksAddingComponentsAndChildrenDuringActivationAreDeliveredOnce) {
    auto& root = host.CreateObject("Root");
    root.SetActive(false);
    // The hook can be set after AddProbe because the root is inactive and Awake is still to come.
    // On a live object Awake would have run before this assignment.
    AddProbe(root, "root").onAwake = [&](Probe& self) {
        AddProbe(self.GetGameObject(), "added");
        AddProbe(self.GetGameObject().CreateChild("Made"), "made");
    };
    // Stands behind the component whose Awake makes the list grow, so it shows that the activation
    // carries on correctly afterwards.
    AddProbe(root, "second");

    root.SetActive(true);
    // What Awake adds is awoken and enabled on the spot, nested between the root's own two hooks.
    // The activation in progress must then not deliver to it a second time.
    EXPECT_EQ(journal.Take(), (Entries{"root.Awake", "added.Awake", "added.OnEnable", "made.Awake",
                                       "made.OnEnable", "root.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, ApplicationFocusReachesOnlyActiveEnabledComponents) {
    AddProbe(host.CreateObject("On"), "on");
    AddProbe(host.CreateObject("Off"), "off").SetEnabled(false);
    auto& hidden = host.CreateObject("Hidden");
    AddProbe(hidden, "hidden");
    // Switched off after its probe was awoken and enabled, so it is left out for being inactive
    // and not for want of an Awake.
    hidden.SetActive(false);
    journal.Take();

    host.SetApplicationFocus(false);
    host.SetApplicationFocus(true);
    EXPECT_EQ(journal.Take(), (Entries{"on.Blur", "on.Focus"}));
}

// Every component that was awoken is told it is destroyed and every enabled
// one is told it is disabled, also when the hooks of a dying tree add
// children and components to it while it is being taken down.
TEST_F(LifecycleTest, HooksThatGrowADyingTreeStillGetMatchingDisableAndDestroyCalls) {
    auto& parent = host.CreateObject("Parent");
    AddProbe(parent, "parent").onDestroy = [&](Probe& self) {
        // Grows the component list of an object whose components are just being destroyed, so a
        // plain walk over that list would not hold.
        for (int i = 0; i < 4; ++i) AddProbe(self.GetGameObject(), "late" + std::to_string(i));
    };
    for (int i = 0; i < 3; ++i) {
        auto& child = parent.CreateChild("Child" + std::to_string(i));
        // The loop index is captured by value because the hook runs long after the loop has ended.
        // The parent is captured by reference and is still there when its children are disabled.
        AddProbe(child, "child" + std::to_string(i)).onDisable = [&, i](Probe&) {
            for (int j = 0; j < 3; ++j)
                AddProbe(parent.CreateChild("Spawn"), "spawn" + std::to_string(i) + std::to_string(j));
        };
    }
    host.RunFrame();

    const Handle<GameObject> parentHandle(&parent);
    host.Destroy(&parent);
    host.RunFrame();
    EXPECT_TRUE(parentHandle == nullptr);

    std::map<std::string, std::map<std::string, int>> calls;  // tag -> hook -> count
    for (const auto& entry : journal.Entries()) {
        // Entries have the form tag.Hook, so "child0.OnDisable" counts one OnDisable under child0.
        const auto dot = entry.find('.');
        ++calls[entry.substr(0, dot)][entry.substr(dot + 1)];
    }
    // One parent, four late components, three children and three spawned by each child, 17 tags in
    // all. A tag missing here means that a probe added on the way down received no hook.
    EXPECT_EQ(calls.size(), 1u + 4u + 3u + 9u);
    for (auto& [tag, hooks] : calls) {
        // Indexing gives 0 for a hook that was never called, so a missing call counts as zero and
        // fails against its partner.
        EXPECT_EQ(hooks["OnEnable"], hooks["OnDisable"]) << tag;
        EXPECT_EQ(hooks["Awake"], hooks["OnDestroy"]) << tag;
        // The equality above would also hold for two of each, so the limit of one is checked on
        // its own.
        EXPECT_LE(hooks["OnDestroy"], 1) << tag;
    }
}

}  // namespace
