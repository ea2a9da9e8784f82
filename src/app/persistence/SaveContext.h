// One outfit as it is stored: the 40 item states indexed by equip position,
// the main camera's world pose when it was saved, and the two palette
// choices. The current outfit ("SaveData.dat") and every save slot are one
// of these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <span>
#include <vector>

#include "app/persistence/EquipPosition.h"
#include "app/persistence/ItemState.h"

namespace vestiqora {

class SaveContext {
public:
    static constexpr std::size_t kStateCount = static_cast<std::size_t>(EquipPosition::Count);
    // Bumped whenever the byte layout changes; older layouts are refused.
    static constexpr std::uint32_t kEncodingVersion = 1;

    int32_t SaveVersion = 0;
    std::array<ItemState, kStateCount> itemStates;
    glm::vec3 cameraPosition{0.0f};
    glm::quat cameraRotation{0.0f, 0.0f, 0.0f, 0.0f};  // all zero until a camera pose is saved
    int32_t hairPaletteIndex = 0;
    int32_t browPaletteIndex = 0;

    // nullptr (logged) for a position outside 0 to 39, None and Count among them.
    ItemState* GetItemState(int32_t pos);
    const ItemState* GetItemState(int32_t pos) const;

    bool operator==(const SaveContext&) const = default;

    std::vector<std::byte> Encode() const;
    // nullopt for anything but exactly one record of this version.
    static std::optional<SaveContext> Decode(std::span<const std::byte> bytes);
};

}  // namespace vestiqora
