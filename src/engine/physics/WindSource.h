// A wind source placed in a scene: wind zones of the spring bones copy its
// settings (directional or spherical, strength, turbulence, pulses).
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class LayoutReader;

class WindSource : public Cloneable<WindSource> {
public:
    enum class Mode { Directional, Spherical };

    Mode mode = Mode::Directional;
    float radius = 20.0f;
    float windMain = 1.0f;
    float windTurbulence = 1.0f;
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.01f;

    // Layout fields: "mode" ("Directional" or "Spherical"), "radius",
    // "windMain", "windTurbulence", "windPulseMagnitude", "windPulseFrequency".
    void Read(LayoutReader& reader);
};

}  // namespace engine
