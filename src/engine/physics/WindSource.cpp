/*
 * Loads a wind source's settings from a layout and reports an unknown mode name through the
 * reader.
 */
#include "engine/physics/WindSource.h"

#include "engine/scene/LayoutReader.h"

namespace engine {

void WindSource::Read(LayoutReader& reader) {
    std::string modeName;
    reader.Read("mode", modeName);
    // Only "Spherical" assigns; other names leave the mode at its current value, which starts as
    // Directional.
    if (modeName == "Spherical")
        mode = Mode::Spherical;
    else if (!modeName.empty() && modeName != "Directional")
        reader.Error("mode must be Directional or Spherical, not " + modeName);
    reader.Read("radius", radius);
    reader.Read("windMain", windMain);
    reader.Read("windTurbulence", windTurbulence);
    reader.Read("windPulseMagnitude", windPulseMagnitude);
    reader.Read("windPulseFrequency", windPulseFrequency);
}

}  // namespace engine
