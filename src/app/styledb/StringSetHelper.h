// Localises a static label: whenever enabled, its text element shows the
// string-table entry it names.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class LayoutReader;
}

namespace vestiqora {

class StringSetHelper : public engine::Cloneable<StringSetHelper> {
public:
    int32_t stringDBIndex = 0;

    // Layout field: "stringDBIndex".
    void Read(engine::LayoutReader& reader);

protected:
    void OnEnable() override;
};

}  // namespace vestiqora
