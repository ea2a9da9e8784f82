// JSON arrays of numbers as glm vectors: [x, y, z] and [r, g, b, a].
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "codec/Json.h"

namespace nlohmann {

template <glm::length_t N>
struct adl_serializer<glm::vec<N, float, glm::defaultp>> {
    static void from_json(const json& j, glm::vec<N, float, glm::defaultp>& v) {
        const auto fail = [&j] {
            throw json::type_error::create(302, "expected an array of " + std::to_string(N) + " numbers", &j);
        };
        if (!j.is_array() || j.size() != N) fail();
        for (glm::length_t i = 0; i < N; ++i) {
            // A number beyond a float's range is as wrong as a string here.
            const auto part = vestiqora::codec::NumberAs<float>(j[static_cast<std::size_t>(i)]);
            if (!part) fail();
            v[i] = *part;
        }
    }
    static void to_json(json& j, const glm::vec<N, float, glm::defaultp>& v) {
        j = json::array();
        for (glm::length_t i = 0; i < N; ++i) j.push_back(v[i]);
    }
};

}  // namespace nlohmann
