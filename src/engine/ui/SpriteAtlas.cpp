/*
 * Loads a sprite atlas description from a JSON file and looks sprites up by name. FromFile checks
 * the structure as it goes: the texture name, then the sprite rectangles, then the optional
 * borders, which are added to sprites already read. The first problem is logged with the atlas
 * name and the file, and the caller gets nullptr instead of a partly filled atlas.
 */
#include "engine/ui/SpriteAtlas.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "codec/Json.h"
#include "engine/runtime/Logger.h"
#include "platform/files/ReadTextFile.h"

namespace engine {

namespace {

// [a, b, c, d] of numbers that fit an int, or nullopt.
std::optional<std::array<int, 4>> FourInts(const nlohmann::json& value) {
    // The exact length matters: the callers index all four numbers without another check.
    if (!value.is_array() || value.size() != 4) return std::nullopt;
    std::array<int, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto number = vestiqora::codec::NumberAs<int>(value[i]);
        if (!number) return std::nullopt;
        out[i] = *number;
    }
    return out;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromFile(const std::filesystem::path& file,
                                                   std::string_view atlasName) {
    // Returns nullptr so that each check can log and leave FromFile in one statement.
    auto fail = [&](const std::string& why) {
        Logger::LogError("Sprite atlas " + std::string(atlasName) + ": " + file.string() + ": " + why);
        return nullptr;
    };
    std::string error;
    const auto text = platform::ReadTextFile(file, error);
    if (!text) return fail(error);
    const auto data = vestiqora::codec::ParseJson(*text, error);
    if (!data) return fail(error);
    if (!data->is_object()) return fail("an atlas is a JSON object");
    // find needs a JSON object, which the check above has made sure of; a missing key gives end(),
    // tested before the value is looked at.
    const auto texture = data->find("texture");
    const auto sprites = data->find("sprites");
    if (texture == data->end() || !texture->is_string()) return fail("\"texture\" must be a string");
    if (sprites == data->end() || !sprites->is_object()) return fail("\"sprites\" must be an object");
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = std::string(atlasName);
    atlas->texture = texture->get<std::string>();
    for (const auto& [spriteName, rect] : sprites->items()) {
        const auto r = FourInts(rect);
        if (!r) return fail("sprite \"" + spriteName + "\" must be [x, y, width, height]");
        // The border fields are not listed and so stay 0, which is what a sprite without an entry
        // under "borders" keeps.
        atlas->sprites.emplace(spriteName, Sprite{spriteName, (*r)[0], (*r)[1], (*r)[2], (*r)[3]});
    }
    const auto borders = data->find("borders");
    if (borders == data->end()) return atlas;
    if (!borders->is_object()) return fail("\"borders\" must be an object");
    for (const auto& [spriteName, border] : borders->items()) {
        // Needs the sprites loop to have finished. A border for an unknown name fails the whole
        // load, so a misspelt name shows up in the log.
        auto it = atlas->sprites.find(spriteName);
        if (it == atlas->sprites.end()) return fail("borders name no sprite \"" + spriteName + "\"");
        const auto b = FourInts(border);
        if (!b) return fail("border of \"" + spriteName + "\" must be [left, bottom, right, top]");
        // The file order is left, bottom, right, top, unlike the left, right, top, bottom of a
        // layout group's padding.
        it->second.borderLeft = (*b)[0];
        it->second.borderBottom = (*b)[1];
        it->second.borderRight = (*b)[2];
        it->second.borderTop = (*b)[3];
    }
    return atlas;
}

const Sprite* SpriteAtlas::GetSprite(std::string_view spriteName) const {
    // The map's std::less<> compares a string_view directly, with no temporary string. The pointer
    // returned belongs to the atlas and must not outlive it.
    auto it = sprites.find(spriteName);
    return it == sprites.end() ? nullptr : &it->second;
}

}  // namespace engine
