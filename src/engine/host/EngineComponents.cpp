/*
 * Fills a host's component registry with the engine's types, each under a string name, and gives
 * its resource store template loaders chosen by file extension. JSON files go to LayoutBuilder,
 * and the extensions listed by GltfLoader go to that loader. Host's constructor calls this once
 * its SceneHost base is built, so the registry and store can already be reached through it.
 */
#include "engine/host/EngineComponents.h"

#include "engine/anim/LookAtSolver.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/Host.h"
#include "engine/physics/WindSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/GltfLoader.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterEngineComponents(Host& host) {
    auto& registry = host.Registry();
    // The names are spelled out rather than derived from the types, so renaming a class leaves its
    // registered name unchanged until the string is edited too.
    registry.Register<Text>("Text");
    registry.Register<Image>("Image");
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<LayoutElement>("LayoutElement");
    registry.Register<ContentSizeFitter>("ContentSizeFitter");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<LookAtSolver>("LookAtSolver");
    registry.Register<WindSource>("WindSource");
    registry.Register<AudioSource>("AudioSource");
    // The loader keeps a reference to the host, not a copy, so it must not run after the host is
    // destroyed. The resource name is ignored here; the file path alone selects the layout.
    host.Resources().AddTemplateLoader(".json", [&host](const std::filesystem::path& file, std::string_view) {
        return LayoutBuilder::LoadTemplate(host, file.string());
    });
    // Each extension gets its own registration of the same loader, so one added to kExtensions
    // needs no change here.
    for (auto extension : GltfLoader::kExtensions)
        host.Resources().AddTemplateLoader(std::string(extension),
                                           [&host](const std::filesystem::path& file, std::string_view name) {
                                               // Unlike the JSON loader, this one also passes the
                                               // resource name on.
                                               return GltfLoader::Load(host, file, name);
                                           });
}

}  // namespace engine
