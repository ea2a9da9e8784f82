// Builds object trees from layout data (scene files and templates).
//
// A node: {"name", "active", "tag", "position", "rotation" (Euler degrees),
// "scale", "components": [{"type": ..., fields...}], "children": [nodes]}.
// References between components are resolved after the whole tree exists.
// A child node or a template file's node with "template": NAME starts as a
// copy of that template; its own fields, components and children go on top.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class SceneHost;
class ResourceStore;

class LayoutBuilder {
public:
    // source names the file in error messages.
    LayoutBuilder(SceneHost& host, std::string source);

    // Builds one node and its subtree as a child of parent.
    GameObject& BuildChild(const nlohmann::json& node, GameObject& parent);
    // Fills an existing object (a root) from a node; such a node cannot
    // copy a template.
    void Fill(GameObject& object, const nlohmann::json& node);
    // Resolves the references gathered so far against the given roots.
    void ResolveReferences(const std::vector<GameObject*>& roots);

    // Parses layout text; on failure logs one error naming the source, or
    // leaves it in *error when given (for callers off the main thread).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view source,
                                               std::string* error = nullptr);
    // Builds a template (one node) from a file; nullptr after logging on failure.
    static std::shared_ptr<GameObject> LoadTemplate(SceneHost& host, const std::string& file);

    ResourceStore& Resources();
    void Error(std::string_view where, std::string_view message);
    // A string field of a node: empty when absent, nullopt after logging
    // when it holds something else.
    std::optional<std::string> StringField(const nlohmann::json& node, std::string_view key,
                                           std::string_view where);
    void Defer(std::string path, std::string where, std::function<std::string(GameObject*)> assign);
    bool Failed() const { return failed; }

private:
    struct Pending {
        std::string path;
        std::string where;
        std::function<std::string(GameObject*)> assign;
    };

    void FillFields(GameObject& object, const nlohmann::json& node);
    void AddComponents(GameObject& object, const nlohmann::json& list);
    // The node's "template", or nullptr (after logging when it is missing).
    std::shared_ptr<const GameObject> TemplateOf(const nlohmann::json& node, std::string_view where);

    SceneHost& host;
    std::string source;
    std::vector<Pending> pending;
    bool failed = false;
};

}  // namespace engine
