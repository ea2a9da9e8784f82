#include "engine/ui/SpriteAtlas.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/Logger.h"

namespace engine {

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromFile(const std::filesystem::path& file,
                                                   std::string_view atlasName) {
    std::ifstream in(file);
    auto fail = [&](const std::string& why) {
        Logger::LogError("Sprite atlas " + std::string(atlasName) + ": " + why);
        return nullptr;
    };
    try {
        const auto data = nlohmann::json::parse(in);
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->name = std::string(atlasName);
        atlas->texture = data.at("texture").get<std::string>();
        for (const auto& [spriteName, rect] : data.at("sprites").items()) {
            const auto r = rect.get<std::array<int, 4>>();
            atlas->sprites.emplace(spriteName, Sprite{spriteName, r[0], r[1], r[2], r[3]});
        }
        // Named, so the borders outlive the loop over them.
        const auto borders = data.value("borders", nlohmann::json::object());
        for (const auto& [spriteName, border] : borders.items()) {
            auto it = atlas->sprites.find(spriteName);
            if (it == atlas->sprites.end()) return fail("borders name no sprite \"" + spriteName + "\"");
            const auto b = border.get<std::array<int, 4>>();
            it->second.borderLeft = b[0];
            it->second.borderBottom = b[1];
            it->second.borderRight = b[2];
            it->second.borderTop = b[3];
        }
        return atlas;
    } catch (const nlohmann::json::exception& e) {
        return fail(file.string() + ": " + e.what());
    }
}

const Sprite* SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites.find(spriteName);
    return it == sprites.end() ? nullptr : &it->second;
}

}  // namespace engine
