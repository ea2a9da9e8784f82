/*
 * Builds object trees from JSON layout nodes. FillFields sets an object's own fields, then adds
 * components through the registry's factories, then children through BuildChild, which calls
 * FillFields again for the next level. References between objects are queued by Defer and settled
 * by ResolveReferences once the tree stands, since a target may be built after the object that
 * names it. Problems inside a node go through Error, which logs them and marks the build failed,
 * while building goes on with what remains usable.
 */
#include "engine/scene/LayoutBuilder.h"

#include <glm/gtc/quaternion.hpp>

#include "codec/Json.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonGlm.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/SceneHost.h"
#include "platform/files/ReadTextFile.h"

namespace engine {

LayoutBuilder::LayoutBuilder(SceneHost& owner, std::string sourceName)
    : host(owner), source(std::move(sourceName)) {}

ResourceStore& LayoutBuilder::Resources() { return host.Resources(); }

void LayoutBuilder::Error(std::string_view where, std::string_view message) {
    failed = true;
    Logger::LogError(source + ": " + std::string(where) + ": " + std::string(message));
}

// Tells three cases apart: the text itself, an empty string when the key is absent or the node is
// no object, and nullopt when the value has another type, which is already logged here.
std::optional<std::string> LayoutBuilder::StringField(const nlohmann::json& node, std::string_view key,
                                                      std::string_view where) {
    if (!node.is_object()) return std::string();
    const auto it = node.find(key);
    if (it == node.end()) return std::string();
    if (it->is_string()) return it->get<std::string>();
    Error(where, std::string(key) + ": expected a string, not " + it->type_name());
    return std::nullopt;
}

void LayoutBuilder::Defer(std::string path, std::string where,
                          std::function<std::string(GameObject*)> assign) {
    pending.push_back({std::move(path), std::move(where), std::move(assign)});
}

std::optional<nlohmann::json> LayoutBuilder::Parse(std::string_view text, std::string_view sourceName,
                                                   std::string* error) {
    std::string problem;
    auto layout = vestiqora::codec::ParseJson(text, problem);
    if (layout) return layout;
    std::string message = std::string(sourceName) + ": layout does not parse: " + problem;
    // A caller that passes error gets the message there, and nothing is logged.
    if (error)
        *error = std::move(message);
    else
        Logger::LogError(message);
    return std::nullopt;
}

std::shared_ptr<GameObject> LayoutBuilder::LoadTemplate(SceneHost& host, const std::string& file) {
    std::string error;
    const auto text = platform::ReadTextFile(file, error);
    if (!text) {
        Logger::LogError(file + ": cannot read the template: " + error);
        return nullptr;
    }
    auto node = Parse(*text, file);
    if (!node) return nullptr;
    if (!node->is_object()) {
        Logger::LogError(file + ": a template is one object node");
        return nullptr;
    }
    LayoutBuilder builder(host, file);
    const std::string name = builder.StringField(*node, "name", "(unnamed)").value_or("");
    std::shared_ptr<GameObject> root;
    if (auto original = builder.TemplateOf(*node, name.empty() ? "(unnamed)" : name)) {
        // Copies always have an owner: the copy is kept under an unnamed
        // holder that lives as long as the template does.
        auto holder = std::make_shared<GameObject>(host, "");
        // This pointer refers to the copy but shares ownership of the holder, so the last user to
        // let go frees both.
        root = std::shared_ptr<GameObject>(holder, host.Instantiate(*original, holder.get()));
        if (!name.empty()) root->SetName(name);
    } else {
        root = std::make_shared<GameObject>(host, name);
    }
    builder.FillFields(*root, *node);
    // The root is the one starting point here, so reference paths in a template file begin with
    // the root's name.
    builder.ResolveReferences({root.get()});
    return root;
}

// Null means either that no template is named or that it could not be loaded. Callers then build a
// plain object, so a bad name costs the copy but not the node's other fields.
std::shared_ptr<const GameObject> LayoutBuilder::TemplateOf(const nlohmann::json& node,
                                                            std::string_view where) {
    const auto name = StringField(node, "template", where).value_or("");
    if (name.empty()) return nullptr;
    auto original = host.Resources().LoadTemplate(name);
    if (!original) Error(where, "no template \"" + name + "\"");
    return original;
}

GameObject& LayoutBuilder::BuildChild(const nlohmann::json& node, GameObject& parent) {
    const std::string name = StringField(node, "name", "(unnamed)").value_or("");
    GameObject* child = nullptr;
    if (auto original = TemplateOf(node, name.empty() ? "(unnamed)" : name)) {
        child = host.Instantiate(*original, &parent);
        if (!name.empty()) child->SetName(name);
    } else {
        child = &parent.CreateChild(name);
    }
    // On a copy, the node's fields replace the template's, while its components and children are
    // added to those the copy already has.
    FillFields(*child, node);
    return *child;
}

void LayoutBuilder::Fill(GameObject& object, const nlohmann::json& node) {
    if (node.is_object() && node.contains("template"))
        Error(object.Name().empty() ? "(unnamed)" : object.Name(),
              "template: only child nodes and template files copy templates");
    FillFields(object, node);
}

void LayoutBuilder::FillFields(GameObject& object, const nlohmann::json& node) {
    const std::string where = object.Name().empty() ? std::string("(unnamed)") : object.Name();
    if (!node.is_object()) {
        Error(where, "an object node must be a JSON object");
        return;
    }
    // One try covers all these fields, so a bad value skips those after it: with a bad "rotation",
    // position is already set, but scale, active and tag stay as they were. Components and
    // children are still built.
    try {
        auto& transform = object.GetTransform();
        if (auto it = node.find("position"); it != node.end())
            transform.SetLocalPosition(it->get<glm::vec3>());
        // Angles are in degrees: [0, 90, 0] is a quarter turn about y.
        if (auto it = node.find("rotation"); it != node.end())
            transform.SetLocalRotation(glm::quat(glm::radians(it->get<glm::vec3>())));
        if (auto it = node.find("scale"); it != node.end()) transform.SetLocalScale(it->get<glm::vec3>());
        // Set before components are added: on an object switched off here, AddComponent does not
        // report them to the host.
        if (auto it = node.find("active"); it != node.end()) object.SetActive(it->get<bool>());
        if (auto it = node.find("tag"); it != node.end()) object.SetTag(it->get<std::string>());
    } catch (const nlohmann::json::exception& e) {
        Error(where, e.what());
    }
    if (auto it = node.find("components"); it != node.end()) AddComponents(object, *it);
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Error(where, "children must be an array");
            return;
        }
        for (const auto& childNode : *it) BuildChild(childNode, object);
    }
}

void LayoutBuilder::AddComponents(GameObject& object, const nlohmann::json& list) {
    if (!list.is_array()) {
        Error(object.Name(), "components must be an array");
        return;
    }
    for (const auto& entry : list) {
        const auto typeField = StringField(entry, "type", object.Name() + "/(no type)");
        // A type that is not a string has been logged already. A missing one arrives as an empty
        // string and goes on to the registry lookup.
        if (!typeField) continue;
        const std::string& type = *typeField;
        const auto* factory = host.Registry().Find(type);
        const std::string where = object.Name() + "/" + (type.empty() ? "(no type)" : type);
        if (!factory) {
            Error(where, "unknown component type");
            continue;
        }
        LayoutReader reader(*this, entry, where);
        if (auto component = (*factory)(reader)) object.AddComponent(std::move(component));
    }
}

void LayoutBuilder::ResolveReferences(const std::vector<GameObject*>& roots) {
    for (auto& ref : pending) {
        // For "Canvas/Panel/Button" the first root named "Canvas" is asked to Find "Panel/Button";
        // without a slash the root itself is the target.
        const auto slash = ref.path.find('/');
        const std::string_view rootName = std::string_view(ref.path).substr(0, slash);
        GameObject* target = nullptr;
        for (auto* root : roots)
            if (root->Name() == rootName) {
                target = slash == std::string::npos
                             ? root
                             : root->Find(std::string_view(ref.path).substr(slash + 1));
                break;
            }
        if (!target) {
            Error(ref.where, "no object at \"" + ref.path + "\"");
            continue;
        }
        // The assign callback returns an empty string on success, otherwise the text of the
        // problem.
        if (auto problem = ref.assign(target); !problem.empty()) Error(ref.where, problem);
    }
    pending.clear();
}

}  // namespace engine
