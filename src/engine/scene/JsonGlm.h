// JSON arrays of numbers as glm vectors: [x, y, z] and [r, g, b, a].
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace nlohmann {

template <glm::length_t N>
struct adl_serializer<glm::vec<N, float, glm::defaultp>> {
    static void from_json(const json& j, glm::vec<N, float, glm::defaultp>& v) {
        if (!j.is_array() || j.size() != N)
            throw json::type_error::create(302, "expected an array of " + std::to_string(N) + " numbers", &j);
        for (glm::length_t i = 0; i < N; ++i) v[i] = j.at(i).get<float>();
    }
    static void to_json(json& j, const glm::vec<N, float, glm::defaultp>& v) {
        j = json::array();
        for (glm::length_t i = 0; i < N; ++i) j.push_back(v[i]);
    }
};

}  // namespace nlohmann
