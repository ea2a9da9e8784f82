// What one equip position of an outfit holds: the item's type string and id
// (-1 when empty), plus colours and a pose that are stored with the outfit
// but not acted on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace vestiqora {

class RecordReader;
class RecordWriter;

class ItemState {
public:
    std::string equipItemType;
    int32_t equipItemID = -1;
    glm::vec4 color1{0.0f};
    glm::vec4 color2{0.0f};
    glm::vec3 position{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};  // identity (glm takes w first)

    const glm::vec4& Color1() const { return color1; }
    const glm::vec4& Color2() const { return color2; }

    bool operator==(const ItemState&) const = default;

    // Part of the outfit record: fields in declaration order.
    void Write(RecordWriter& writer) const;
    static ItemState Read(RecordReader& reader);
    // The fewest bytes one state takes (an empty type string).
    static constexpr std::size_t kMinEncodedSize = 4 + 4 + 16 + 16 + 12 + 16;
};

}  // namespace vestiqora
