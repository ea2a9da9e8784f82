/*
 * Turns named references into deferred writes: each path goes to the builder with a callback that
 * stores the object it is given. The callbacks hold the caller's field by reference, so that field
 * must still exist at the same address when the builder resolves them.
 */
#include "engine/scene/LayoutReader.h"

#include "engine/scene/LayoutBuilder.h"

namespace engine {

LayoutReader::LayoutReader(LayoutBuilder& owner, const nlohmann::json& entry, std::string place)
    : builder(owner), fields(entry), where(std::move(place)) {}

ResourceStore& LayoutReader::Resources() { return builder.Resources(); }

void LayoutReader::Error(std::string_view message) const { builder.Error(where, message); }

LayoutReader LayoutReader::Nested(const nlohmann::json& entry, std::string_view label) {
    return LayoutReader(builder, entry, where + "/" + std::string(label));
}

void LayoutReader::Defer(std::string path, std::function<std::string(GameObject*)> assign) {
    builder.Defer(std::move(path), where, std::move(assign));
}

void LayoutReader::Ref(std::string_view key, Handle<GameObject>& out) {
    std::string path;
    Read(key, path);
    if (path.empty()) return;
    Defer(path, [&out](GameObject* object) {
        out = object;
        return std::string();
    });
}

void LayoutReader::RefList(std::string_view key, std::vector<Handle<GameObject>>& out) {
    std::vector<std::string> paths;
    Read(key, paths);
    // Sized before anything is deferred, because each callback writes to its own index: three
    // paths fill slots 0 to 2 in whatever order they resolve.
    out.assign(paths.size(), nullptr);
    for (std::size_t i = 0; i < paths.size(); ++i)
        Defer(paths[i], [&out, i](GameObject* object) {
            out[i] = object;
            return std::string();
        });
}

}  // namespace engine
