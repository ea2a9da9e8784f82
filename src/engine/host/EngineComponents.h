// Registers the engine's own component types with a registry, and the
// layout-template loader with the resource store.
#pragma once

namespace engine {

class Host;

void RegisterEngineComponents(Host& host);

}  // namespace engine
