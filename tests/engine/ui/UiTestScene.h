// Builders for UI tests: canvases and rects in code, sprite atlases written
// into the test's content folder, and the shipped fonts linked beside them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/image/PngCodec.h"
#include "support/TempDir.h"

namespace uitest {

inline void LinkShippedFonts(const testsupport::TempDir& content) {
    content.Link("font", std::filesystem::path(VQ_CONTENT_DIR) / "font");
}

// content/UI/NAME.json and .png; fields: the JSON of "sprites" (and "borders").
inline void WriteAtlas(const testsupport::TempDir& content, const std::string& name,
                       const platform::ImageData& image, const std::string& fields) {
    content.Write("UI/" + name + ".json", R"({"texture": "UI/)" + name + R"(", )" + fields + "}");
    std::string problem;
    const auto bytes = platform::EncodePng(image, problem);
    ASSERT_TRUE(bytes) << problem;
    content.Write("UI/" + name + ".png",
                  std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// An image whose top half is one colour and bottom half another.
inline platform::ImageData TwoBands(int width, int height, glm::u8vec4 top, glm::u8vec4 bottom) {
    platform::ImageData image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto c = y < height / 2 ? top : bottom;
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return image;
}

inline engine::Canvas& MakeCanvas(engine::Host& host, glm::vec2 referenceResolution, int sortingOrder = 0) {
    auto& canvas = host.CreateObject("Canvas").AddComponent<engine::Canvas>();
    canvas.referenceResolution = referenceResolution;
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// A child spanning [min, min + size] in canvas units from its parent rect's lower-left corner.
inline engine::GameObject& MakeRect(engine::GameObject& parent, glm::vec2 min, glm::vec2 size,
                                    std::string name = "Rect") {
    auto& child = parent.CreateChild(std::move(name));
    auto& rect = child.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = min;
    rect.sizeDelta = size;
    return child;
}

}  // namespace uitest
