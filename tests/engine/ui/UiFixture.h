// A host with a UI scene written by the test: Receiver, a component that
// notes the calls it answers, and fingers that tap and drag through the
// host's frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HostFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// Answers "HandleUIMessage" and "Note", writing "method:argument" for each.
class Receiver : public engine::Cloneable<Receiver> {
public:
    std::vector<std::string> calls;

    bool Invoke(std::string_view method, const engine::UiArgument& argument) override {
        if (method != "HandleUIMessage" && method != "Note") return false;
        calls.push_back(std::string(method) + ":" + engine::ArgumentText(argument));
        return true;
    }
    void Read(engine::LayoutReader&) {}
};

class UiFixture : public enginetest::HostFixture {
protected:
    UiFixture() { host.Registry().Register<Receiver>("Receiver"); }

    // Loads the objects (a JSON array) as the scene "Ui".
    void Load(const std::string& objects) {
        content.Write("Scenes/Ui.json", R"({"objects": )" + objects + "}");
        ASSERT_TRUE(host.Scenes().LoadScene("Ui"));
        host.RunFrame();
    }

    // By path from the scene's roots, as layouts name objects.
    engine::GameObject& Object(std::string_view path) {
        const auto slash = path.find('/');
        for (auto* root : host.Scenes().ActiveScene().RootObjects())
            if (root->Name() == path.substr(0, slash)) {
                auto* found = slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
                if (found) return *found;
            }
        ADD_FAILURE() << "no object " << path;
        return host.CreateObject("missing");
    }
    template <class T>
    T& Get(std::string_view path) {
        auto* component = Object(path).GetComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
    glm::vec2 Centre(std::string_view path) {
        return engine::RectTransform::ScreenRectOf(Object(path)).Center();
    }

    // A finger goes down, moves in steps (one frame each) and lifts.
    void Stroke(glm::vec2 from, glm::vec2 to, int steps = 0, int finger = 1) {
        auto& input = host.GetInput();
        input.QueueTouchDown(finger, from);
        host.RunFrame();
        for (int step = 1; step <= steps; ++step) {
            input.QueueTouchMove(finger,
                                 glm::mix(from, to, static_cast<float>(step) / static_cast<float>(steps)));
            host.RunFrame();
        }
        input.QueueTouchUp(finger, to);
        host.RunFrame();
    }
    void Tap(glm::vec2 at) { Stroke(at, at); }
    void Tap(std::string_view path) { Tap(Centre(path)); }

    std::vector<std::string>& Calls(std::string_view path) { return Get<Receiver>(path).calls; }
};

// A RectTransform entry placing a rect of size w x h with its lower left
// corner at (x, y) of the parent's lower left.
inline std::string Rect(float x, float y, float w, float h) {
    auto n = [](float v) { return std::to_string(v); };
    return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
           n(x) + ", " + n(y) + R"(], "sizeDelta": [)" + n(w) + ", " + n(h) + "]}";
}

}  // namespace uitest
