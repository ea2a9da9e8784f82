/*
 * Holds an atlas and a sprite name and looks the sprite up at each request instead of keeping a
 * pointer to it. Code sets them through SetSprite, which logs a missing sprite, while Read takes
 * them from layout fields and reports problems to the reader.
 */
#include "engine/ui/Image.h"

#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<SpriteAtlas> spriteAtlas, std::string name) {
    atlas = std::move(spriteAtlas);
    spriteName = std::move(name);
    // The insert comes last, so only names found missing are remembered. The atlas is not part of
    // the key: the same name missing from a second atlas is not logged again.
    if (atlas && !spriteName.empty() && !atlas->GetSprite(spriteName) &&
        reportedMissing.insert(spriteName).second)
        Logger::LogError("Sprite atlas " + atlas->Name() + " has no sprite " + spriteName);
}

const Sprite* Image::GetSprite() const { return atlas ? atlas->GetSprite(spriteName) : nullptr; }

void Image::SetNativeSize() {
    const Sprite* sprite = GetSprite();
    auto* rect = GetComponent<RectTransform>();
    if (sprite && rect) rect->sizeDelta = glm::vec2(sprite->width, sprite->height);
}

void Image::Read(LayoutReader& reader) {
    reader.Read("color", color);
    reader.Read("preserveAspect", preserveAspect);
    reader.Read("raycastTarget", raycastTarget);
    std::string typeName;
    reader.Read("imageType", typeName);
    if (typeName == "sliced")
        type = Type::Sliced;
    else if (!typeName.empty() && typeName != "simple")
        reader.Error("imageType: no image type \"" + typeName + "\"");
    std::string atlasName;
    reader.Read("atlas", atlasName);
    reader.Read("sprite", spriteName);
    // The sprite name is already read, so a layout without an atlas name can still pick another
    // sprite from the atlas in place.
    if (atlasName.empty()) return;
    atlas = reader.Resources().Load<SpriteAtlas>(atlasName);
    if (!atlas)
        reader.Error("no sprite atlas \"" + atlasName + "\"");
    else if (!spriteName.empty() && !atlas->GetSprite(spriteName))
        reader.Error("atlas \"" + atlasName + "\" has no sprite \"" + spriteName + "\"");
    bool nativeSize = false;
    reader.Read("nativeSize", nativeSize);
    // Has to follow the atlas and sprite name, which decide the size; if the sprite was not found,
    // the rect stays unchanged.
    if (nativeSize) SetNativeSize();
}

}  // namespace engine
