// The uniform random numbers of the spring bones and wind zones: one shared
// generator with a fixed seed, so that runs on the simulated clock repeat.
#pragma once

#include <functional>

namespace vestiqora {

class PhysicalBoneRandom {
public:
    // A draw from [0, 1).
    using Source = std::function<float()>;

    static float Next();
};

}  // namespace vestiqora
