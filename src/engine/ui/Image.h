// An image element: a sprite cut from an atlas, tinted by a colour, drawn
// stretched over its rect or sliced (fixed borders, stretched middle).
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class LayoutReader;
class SpriteAtlas;
class Texture;
struct Sprite;

class Image : public Cloneable<Image> {
public:
    // Shows the atlas's sprite of that name; no sprite when the atlas lacks
    // it, which is logged once for this image and name.
    void SetSprite(std::shared_ptr<SpriteAtlas> atlas, std::string spriteName);
    const Sprite* GetSprite() const;
    const std::string& SpriteName() const { return spriteName; }
    const std::shared_ptr<SpriteAtlas>& Atlas() const { return atlas; }
    // A picture made at run time (a thumbnail), shown whole in place of any
    // sprite; nullptr goes back to the sprite.
    void SetTexture(std::shared_ptr<Texture> value) { texture = std::move(value); }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }

    enum class Type { Simple, Sliced };
    Type type = Type::Simple;
    bool preserveAspect = false;  // fit the sprite inside the rect, centred
    bool raycastTarget = true;    // hit by touches

    // Sizes the object's rect to the sprite's pixel size; nothing without
    // a sprite or a rect transform.
    void SetNativeSize();

    // Layout fields: "atlas" (resource name), "sprite", "color", "imageType"
    // ("simple", "sliced"), "preserveAspect", "raycastTarget", "nativeSize".
    void Read(LayoutReader& reader);

private:
    std::shared_ptr<SpriteAtlas> atlas;
    std::string spriteName;
    std::shared_ptr<Texture> texture;
    glm::vec4 color{1.0f};
    // Screens may set the same sprite every frame.
    std::set<std::string, std::less<>> reportedMissing;
};

}  // namespace engine
