// Registers the app's component types, by the names layouts use.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vestiqora {

struct AppServices;

void RegisterAppComponents(engine::ComponentRegistry& registry, AppServices& services);

}  // namespace vestiqora
