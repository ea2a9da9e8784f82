/*
 * Turns resource names into files under the root and caches what they yield, texts and templates
 * each in a map of their own. LoadText and LoadTemplate look in the cache first, then let Locate
 * pick the file, and store successes only, so a name that failed is tried again on the next call.
 */
#include "engine/runtime/ResourceStore.h"

#include "platform/files/ReadTextFile.h"

namespace engine {

ResourceStore::ResourceStore(std::filesystem::path rootPath) : root(std::move(rootPath)) {}
ResourceStore::~ResourceStore() = default;

std::optional<std::filesystem::path> ResourceStore::Locate(
    std::string_view name, std::span<const std::string_view> extensions) const {
    for (auto extension : extensions) {
        auto file = root / (std::string(name) + std::string(extension));
        // With an error code passed in, a path that cannot be examined counts as no match instead
        // of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

std::shared_ptr<const std::string> ResourceStore::LoadText(std::string_view name) {
    if (auto it = texts.find(name); it != texts.end()) return it->second;
    auto file = Locate(name, {".json", ".txt", ""});
    if (!file) return nullptr;
    std::string error;
    auto content = platform::ReadTextFile(*file, error);
    if (!content) return nullptr;
    auto text = std::make_shared<const std::string>(std::move(*content));
    texts.emplace(std::string(name), text);
    return text;
}

void ResourceStore::AddTemplateLoader(std::string extension, TemplateLoader loader) {
    templateLoaders.emplace_back(std::move(extension), std::move(loader));
}

std::shared_ptr<const GameObject> ResourceStore::LoadTemplate(std::string_view name) {
    if (auto it = templates.find(name); it != templates.end()) return it->second;
    // Loaders are tried in the order added, and the first whose file exists decides: if it returns
    // null, later extensions are not tried.
    for (const auto& [extension, loader] : templateLoaders) {
        auto file = Locate(name, {extension});
        if (!file) continue;
        std::shared_ptr<const GameObject> built = loader(*file, name);
        if (built) templates.emplace(std::string(name), built);
        return built;
    }
    return nullptr;
}

}  // namespace engine
