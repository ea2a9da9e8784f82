// A host on a simulated clock over a content folder written by the test, and
// Probe, a component that writes every hook it receives to a journal and can
// be given code to run inside any hook.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDir.h"

namespace enginetest {

// Hook calls in the order they happened, as "tag.Hook".
class Journal {
public:
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    // What was written since the last Take.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
    const std::vector<std::string>& Entries() const { return entries; }
    std::size_t CountOf(const std::string& entry) const {
        std::size_t n = 0;
        for (const auto& e : entries) n += e == entry;
        return n;
    }

private:
    std::vector<std::string> entries;
};

class Probe : public engine::Cloneable<Probe> {
public:
    using Hook = std::function<void(Probe&)>;

    Probe(Journal& journal, std::string tag) : journal(&journal), tag(std::move(tag)) {}

    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    void Note(const std::string& what) { journal->Add(tag + "." + what); }

    void OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "Focus" : "Blur"); }

    int value = 0;
    Hook onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

    // Layout fields: "tag", "value".
    void Read(engine::LayoutReader& reader) {
        reader.Read("tag", tag);
        reader.Read("value", value);
    }

protected:
    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Start() override { Run("Start", onStart); }
    void Update() override { Run("Update", onUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

private:
    void Run(const char* hook, const Hook& extra) {
        Note(hook);
        if (extra) extra(*this);
    }

    Journal* journal;
    std::string tag;
};

class HostFixture : public ::testing::Test {
protected:
    HostFixture() : store(content.Path()), host(store, clock) {
        host.Registry().Register("Probe", [this](engine::LayoutReader& reader) {
            auto probe = std::make_unique<Probe>(journal, "");
            probe->Read(reader);
            return probe;
        });
    }

    Probe& AddProbe(engine::GameObject& object, std::string tag) {
        return object.AddComponent<Probe>(journal, std::move(tag));
    }

    // Runs frames until done() holds. Before each frame the background scene
    // reads started so far are waited for, so their results are handed back
    // through the main-thread queue in that frame, as in lockstep runs.
    template <class Done>
    bool RunFramesUntil(Done done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            host.Scenes().FinishBackgroundWork();
            host.RunFrame();
        }
        return done();
    }

    Journal journal;
    testsupport::TempDir content;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
};

}  // namespace enginetest
