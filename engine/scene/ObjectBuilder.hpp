#pragma once
// Builds objects, components and assets from scene data in two passes: first
// every object and component of a file (so that references may point forward),
// then every field. Used by the scene loader; not meant for game code.
//
// Object references in data are paths of names: from the scene's roots in a
// scene ("Forest/Group1/Chest"), from the template's root inside a template
// ("Body/Hand", "." for the root itself), or {"template": "Items/Arrow",
// "path": "Body"} for an object of a template. Assets are named by name.
#include "engine/scene/DataNode.hpp"
#include "engine/scene/SceneParts.hpp"
#include "engine/scene/ValueContext.hpp"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

class Component;
class Scene;
class TemplateStore;
class Transform;
class TypeInfo;
class World;

// A fault in data, as one message naming file, line, object and field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "file:line: where, field \"x\": detail"; empty parts are left out.
std::string FormatLoadError(const std::string& file, int line, const std::string& where, const std::string& field,
                            const std::string& detail);

// A template's parsed data, expanded wherever the template is instanced.
struct TemplateSource {
    std::string name;
    std::string file;
    DataNode root;
};

class ObjectBuilder final : public ReadContext {
public:
    using AssetLookup = std::function<Asset*(std::string_view name)>;

    ObjectBuilder(World& world, const TypeRegistry& registry, TemplateStore& templates,
                  const std::map<std::string, TemplateSource, std::less<>>& sources, AssetLookup assets);

    // --- first pass
    // The root objects of `scene`, each read in the scope of its own file (a
    // scene in parts, see SceneParts.hpp); references resolve from the scene's roots.
    void BuildSceneRoots(const std::vector<SceneRoot>& roots, Scene& scene);
    // A template's tree, under the template store's holder.
    GameObject& BuildTemplate(const TemplateSource& source);
    // An asset from an asset file ({"type", "name", "fields"}); `defaultName` when it names none.
    std::unique_ptr<Asset> CreateAsset(const DataNode& node, const std::string& file, const std::string& defaultName);

    // Second pass: every field, in the order the first pass met them.
    void ReadAllFields();

    GameObject& ResolveObject(const DataNode& node) override;
    Asset& ResolveAsset(const DataNode& node) override;

private:
    struct Scope {
        enum class Kind { Scene, Template, Asset } kind;
        std::string file;
        Scene* scene = nullptr;     // Scene: whose roots paths start from
        GameObject* root = nullptr; // Template: the root paths start from (the first object built)
    };
    struct PendingFields {
        const Scope* scope;
        Object* owner;
        const TypeInfo* type;
        const DataNode* fields;
    };

    GameObject& Build(const DataNode& node, Scope& scope, Transform* parent, Scene& scene);
    GameObject& BuildInstance(const DataNode& node, Scope& scope, Transform* parent, Scene& scene);
    void ApplyObjectKeys(const DataNode& node, GameObject& object, const Scope& scope);
    void AddComponents(const DataNode& node, GameObject& object, const Scope& scope);
    void AddChildren(const DataNode& node, GameObject& object, Scope& scope, Scene& scene);
    void ApplyOverrides(const DataNode& node, GameObject& root, const Scope& scope);
    // The first component of the type `typeNode` names, and that type.
    std::pair<Component*, const TypeInfo*> FindComponent(GameObject& object, const DataNode& typeNode) const;
    // Follows a path of names ("A/B") down from `candidates`, which lie below `start` (for messages).
    GameObject& Descend(std::vector<GameObject*> candidates, const std::string& start, const DataNode& node) const;
    // A path below `root`; "." is the root itself.
    GameObject& DescendFrom(GameObject& root, const DataNode& node) const;
    // How messages name an object: its path, below the template's root for template objects.
    std::string Where(const GameObject& object) const;
    // How errors name an object not built yet ("object", "instance"): by the
    // name its data gives, when it gives one, else by its place.
    std::string Unbuilt(const DataNode& node, const Transform* parent, const std::string& kind) const;
    [[noreturn]] void Fail(const Scope& scope, const DataError& error, const std::string& where,
                           const std::string& field = {}) const;
    template <class F> void Guard(const Scope& scope, const std::string& where, const std::string& field, F&& step);

    World& world_;
    TemplateStore& templates_;
    const std::map<std::string, TemplateSource, std::less<>>& sources_;
    AssetLookup assets_;
    std::deque<Scope> scopes_;
    std::vector<PendingFields> pending_;
    std::vector<std::string> expanding_; // templates being expanded, to refuse a template inside itself
    const Scope* current_ = nullptr;     // the scope whose fields are being read
};

} // namespace Engine
