/*
 * Callers of Next share one sequence, so call order decides who gets which number.
 */
#include "app/model/PhysicalBoneRandom.h"

#include <random>

namespace vestiqora {

float PhysicalBoneRandom::Next() {
    static std::mt19937 generator(20240611u);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}

}  // namespace vestiqora
