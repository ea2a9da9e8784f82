// Scene layouts and templates are text from the content folder: any text
// must build (with logged errors) every engine and app component it names
// without a crash, an exception or an undefined conversion.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/AppComponents.h"
#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutBuilder.h"
#include "support/FakeServices.h"

namespace {

struct QuietSink : engine::LogSink {
    void Write(engine::LogLevel, std::string_view) override {}
};

// One host for the whole run: building it loads nothing, and objects built
// outside every scene get no lifecycle calls, as templates do.
struct World {
    World() : store(VQ_CONTENT_DIR), host(store, clock) {
        engine::Logger::SetSink(&quiet);
        vestiqora::RegisterAppComponents(host.Registry(), fakes.services);
    }
    QuietSink quiet;
    testsupport::FakeServices fakes;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    std::string error;
    const auto layout = engine::LayoutBuilder::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
    if (!layout) return 0;
    auto root = std::make_shared<engine::GameObject>(world.host, "FuzzRoot");
    engine::LayoutBuilder builder(world.host, "fuzz.json");
    // A scene's objects, or one template node; references are paths from them.
    std::vector<engine::GameObject*> roots;
    if (layout->is_object() && layout->contains("objects") && (*layout)["objects"].is_array())
        for (const auto& node : (*layout)["objects"]) roots.push_back(&builder.BuildChild(node, *root));
    else
        roots.push_back(&builder.BuildChild(*layout, *root));
    builder.ResolveReferences(roots);
    return 0;
}
