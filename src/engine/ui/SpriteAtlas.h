// A sprite atlas: one texture and the named rectangles cut from it.
// File: {"texture": "UI/uiAtlas", "sprites": {"Name": [x, y, w, h], ...},
//        "borders": {"Name": [left, bottom, right, top], ...}}, with x, y the
// top-left corner in image pixels; borders (optional) are the fixed edges of
// sprites drawn sliced.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Sprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

class SpriteAtlas {
public:
    static constexpr std::array<std::string_view, 1> kExtensions{".json"};
    static std::shared_ptr<SpriteAtlas> FromFile(const std::filesystem::path& file, std::string_view name);

    const std::string& Name() const { return name; }
    const std::string& TextureName() const { return texture; }
    // nullptr when the atlas has no sprite of that name.
    const Sprite* GetSprite(std::string_view spriteName) const;
    std::size_t Count() const { return sprites.size(); }

private:
    std::string name;
    std::string texture;
    std::map<std::string, Sprite, std::less<>> sprites;
};

}  // namespace engine
