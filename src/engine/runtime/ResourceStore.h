// Loads shipped resources by name (a path under content/ without extension)
// and keeps each parsed asset cached until it is unloaded. The store knows no
// asset kind: each kind says which extensions it reads and how (see Load).
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class GameObject;

class ResourceStore {
public:
    // Builds an object template from a resource file; nullptr on failure
    // (the loader logs why).
    using TemplateLoader =
        std::function<std::shared_ptr<GameObject>(const std::filesystem::path& file, std::string_view name)>;

    explicit ResourceStore(std::filesystem::path root);
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    const std::filesystem::path& Root() const { return root; }

    // The file a resource name stands for, trying the extensions in order
    // ("" means the name as it is).
    std::optional<std::filesystem::path> Locate(std::string_view name,
                                                std::span<const std::string_view> extensions) const;
    std::optional<std::filesystem::path> Locate(std::string_view name,
                                                std::initializer_list<std::string_view> extensions) const {
        return Locate(name, std::span<const std::string_view>(extensions.begin(), extensions.size()));
    }

    // Whole text of a text resource (".json", ".txt" or no extension); nullptr when missing.
    std::shared_ptr<const std::string> LoadText(std::string_view name);

    // An asset of kind T, parsed once. T provides
    //   static constexpr std::array<std::string_view, N> kExtensions
    //   static std::shared_ptr<T> FromFile(const std::filesystem::path&, std::string_view name)
    // and FromFile logs and returns nullptr when the file is unusable.
    template <class T>
    std::shared_ptr<T> Load(std::string_view name) {
        const Key key{std::type_index(typeid(T)), std::string(name)};
        if (auto it = assets.find(key); it != assets.end()) return std::static_pointer_cast<T>(it->second);
        auto file = Locate(name, std::span<const std::string_view>(T::kExtensions));
        if (!file) return nullptr;
        auto asset = T::FromFile(*file, name);
        if (asset) assets.emplace(key, asset);
        return asset;
    }

    // Drops the store's copy of an asset; holders keep theirs until they let go.
    template <class T>
    void Unload(const std::shared_ptr<T>& asset) {
        std::erase_if(assets, [&](const auto& entry) { return entry.second == asset; });
    }
    template <class T>
    bool IsCached(const std::shared_ptr<T>& asset) const {
        for (const auto& [key, cached] : assets)
            if (cached == asset) return true;
        return false;
    }

    // Object templates: the loader is chosen by the file's extension.
    void AddTemplateLoader(std::string extension, TemplateLoader loader);
    std::shared_ptr<const GameObject> LoadTemplate(std::string_view name);

private:
    using Key = std::pair<std::type_index, std::string>;

    std::filesystem::path root;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> texts;
    std::map<Key, std::shared_ptr<void>> assets;
    std::vector<std::pair<std::string, TemplateLoader>> templateLoaders;
    std::map<std::string, std::shared_ptr<const GameObject>, std::less<>> templates;
};

}  // namespace engine
