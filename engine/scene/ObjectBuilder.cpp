/*
 * Turns parsed scene, template and asset data into live objects in two passes. The first, entered
 * through BuildSceneRoots, BuildTemplate and CreateAsset, creates the objects, components and
 * assets, and queues their "fields" blocks in pending_ with owner, type and Scope. ReadAllFields
 * is the second and must run after everything that fields may refer to has been built, because
 * object paths and asset names in them are resolved only then. A Scope carries the file name for
 * messages and decides where object paths start. A DataError from either pass leaves as a
 * LoadError that adds the file and, where known, the object and field.
 */
#include "engine/scene/ObjectBuilder.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TemplateStore.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/scene/ValueCodec.hpp"

#include <algorithm>
#include <map>

namespace Engine {

std::string FormatLoadError(const std::string& file, int line, const std::string& where, const std::string& field,
                            const std::string& detail) {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    text += ": ";
    if (!where.empty()) text += where;
    if (!field.empty()) text += (where.empty() ? "field \"" : ", field \"") + field + "\"";
    if (!where.empty() || !field.empty()) text += ": ";
    return text + detail;
}

namespace {

// Adds the name of a member to errors raised while reading it.
template <class F> void Within(std::string_view member, F&& step) {
    try {
        step();
    } catch (DataError& error) {
        // ApplyObjectKeys guards the whole placement as "transform", so a fault in "position" ends
        // up reported as "transform.position".
        error.AddFieldContext(member);
        throw;
    }
}

// Descend splits paths at '/' and matches whole names, so a name holding one could never be
// reached by a path.
std::string ReadObjectName(const DataNode& node) {
    const std::string& name = node.AsText();
    if (name.empty()) throw DataError(node.Line(), "an object's name cannot be empty");
    if (name.find('/') != std::string::npos)
        throw DataError(node.Line(), "an object's name cannot hold '/', which separates the names of a path");
    return name;
}

int ReadLayer(const DataNode& node) {
    if (node.IsText()) {
        const std::string& name = node.AsText();
        if (name == "Default") return Layers::Default;
        if (name == "Ignore Raycast" || name == "IgnoreRaycast") return Layers::IgnoreRaycast;
        if (name == "UI") return Layers::UI;
        throw DataError(node.Line(), "unknown layer \"" + name + "\" (Default, Ignore Raycast, UI or a number)");
    }
    std::int32_t layer = detail::ReadInt32(node);
    if (layer < 0 || layer > 31) throw DataError(node.Line(), "a layer is a number from 0 to 31");
    return layer;
}

std::vector<GameObject*> ChildrenOf(const GameObject& object) {
    std::vector<GameObject*> children;
    for (auto& child : object.Children()) children.push_back(child.get());
    return children;
}

} // namespace

ObjectBuilder::ObjectBuilder(World& world, const TypeRegistry& registry, TemplateStore& templates,
                             const std::map<std::string, TemplateSource, std::less<>>& sources, AssetLookup assets)
    : ReadContext(registry), world_(world), templates_(templates), sources_(sources), assets_(std::move(assets)) {}

template <class F>
void ObjectBuilder::Guard(const Scope& scope, const std::string& where, const std::string& field, F&& step) {
    // Fail always throws, so code after a Guard call can rely on the step having finished, for
    // instance on a type pointer it set. Exceptions other than DataError pass through.
    try {
        step();
    } catch (DataError& error) { Fail(scope, error, where, field); }
}

void ObjectBuilder::Fail(const Scope& scope, const DataError& error, const std::string& where,
                         const std::string& field) const {
    // The parts join without a separator because Within() brings its own: "transform" and
    // ".position" give "transform.position". With no field, ".speed" loses its dot and becomes
    // "speed".
    std::string path = field + error.Within();
    if (path.starts_with('.')) path.erase(0, 1);
    throw LoadError(FormatLoadError(scope.file, error.Line(), where, path, error.Detail()));
}

std::string ObjectBuilder::Where(const GameObject& object) const {
    if (!templates_.Contains(object)) return object.Path();
    // Below the holder: the template root's name first.
    std::string path = object.GetName();
    // Stops at the object without a parent, the holder, which is left out: with holder, Door,
    // Hinge and Pin nested in turn, Pin gives "Door/Hinge/Pin".
    for (const GameObject* p = object.Parent(); p && p->Parent(); p = p->Parent()) path = p->GetName() + "/" + path;
    return path;
}

// Describes an object that does not exist yet, from data that may be malformed. With parent Hall
// and name Lamp it gives object "Hall/Lamp"; without a usable name, object under "Hall"; with
// neither, root object.
std::string ObjectBuilder::Unbuilt(const DataNode& node, const Transform* parent, const std::string& kind) const {
    const DataNode* name = node.IsObject() ? node.Find("name") : nullptr;
    const std::string under = parent ? Where(parent->GetGameObject()) : "";
    if (name && name->IsText() && !name->AsText().empty())
        return kind + " \"" + (parent ? under + "/" : "") + name->AsText() + "\"";
    return parent ? kind + " under \"" + under + "\"" : "root " + kind;
}

// ---------------------------------------------------------------- first pass

void ObjectBuilder::BuildSceneRoots(const std::vector<SceneRoot>& roots, Scene& scene) {
    std::map<const std::string*, Scope*> scopeOf;
    for (const SceneRoot& root : roots) {
        // Roots whose file pointers are equal share one Scope. pending_ keeps pointers to scopes
        // until ReadAllFields, so scopes_ must not move its elements as it grows.
        Scope*& scope = scopeOf[root.file];
        if (!scope) scope = &scopes_.emplace_back(Scope{Scope::Kind::Scene, *root.file, &scene});
        Build(*root.node, *scope, nullptr, scene);
    }
}

GameObject& ObjectBuilder::BuildTemplate(const TemplateSource& source) {
    Scope& scope = scopes_.emplace_back(Scope{Scope::Kind::Template, source.file});
    Transform& holder = templates_.Holder();
    // While the name is in expanding_, BuildInstance refuses an instance of this template inside
    // itself.
    expanding_.push_back(source.name);
    GameObject& root = Build(source.root, scope, &holder, holder.GetGameObject().GetScene());
    expanding_.pop_back();
    return root;
}

// The asset comes back named but with its fields unread. The caller owns it while pending_ holds a
// plain pointer, so it must stay alive until ReadAllFields has run.
std::unique_ptr<Asset> ObjectBuilder::CreateAsset(const DataNode& node, const std::string& file,
                                                  const std::string& defaultName) {
    Scope& scope = scopes_.emplace_back(Scope{Scope::Kind::Asset, file});
    std::unique_ptr<Asset> asset;
    const TypeInfo* type = nullptr;
    Guard(scope, {}, {}, [&] {
        node.ExpectOnly({"type", "name", "fields"});
        const DataNode& typeNode = node.Get("type");
        type = &detail::TypeNamed(typeNode, TypeCategory::Asset, Registry());
        asset = type->CreateAsset();
        if (!asset) throw DataError(typeNode.Line(), type->Name() + " is abstract and cannot be created");
        const DataNode* name = node.Find("name");
        asset->SetName(name ? name->AsText() : defaultName);
        if (asset->GetName().empty()) throw DataError(name->Line(), "an asset's name cannot be empty");
        if (const DataNode* fields = node.Find("fields")) {
            // Called for its check alone: anything but an object throws here, before the fields
            // are queued.
            fields->Members();
            pending_.push_back({&scope, asset.get(), type, fields});
        }
    });
    return asset;
}

// A node with "instance" goes to BuildInstance, which checks its own, longer list of keys.
// Otherwise the object gets its keys and components before the recursion into its children, so
// messages about them show the name set here.
GameObject& ObjectBuilder::Build(const DataNode& node, Scope& scope, Transform* parent, Scene& scene) {
    Guard(scope, Unbuilt(node, parent, "object"), {}, [&] {
        node.Members(); // an object, or a DataError
        if (!node.Find("instance"))
            node.ExpectOnly({"name", "tag", "layer", "active", "transform", "components", "children"});
    });
    if (node.Find("instance")) return BuildInstance(node, scope, parent, scene);
    GameObject& object =
        parent ? world_.CreateGameObject("GameObject", *parent) : world_.CreateGameObject("GameObject", &scene);
    // Parents are built before children, so the first object made in a template's scope is its
    // root, from which the template's paths start.
    if (!scope.root) scope.root = &object;
    ApplyObjectKeys(node, object, scope);
    AddComponents(node, object, scope);
    AddChildren(node, object, scope, scene);
    return object;
}

// Unfolds the template in place rather than cloning a built one: its data is built under a new
// Scope, so errors name the template's file and its paths start at its own root. The instance's
// own keys follow under the outer scope and replace what the template set.
GameObject& ObjectBuilder::BuildInstance(const DataNode& node, Scope& scope, Transform* parent, Scene& scene) {
    const std::string where = Unbuilt(node, parent, "instance");
    const TemplateSource* source = nullptr;
    Guard(scope, where, {}, [&] {
        node.ExpectOnly(
            {"instance", "name", "tag", "layer", "active", "transform", "overrides", "components", "children"});
        const DataNode& nameNode = node.Get("instance");
        auto found = sources_.find(nameNode.AsText());
        if (found == sources_.end()) throw DataError(nameNode.Line(), "unknown template \"" + nameNode.AsText() + "\"");
        // expanding_ lists the templates being unfolded, outermost first. If A holds B and B holds
        // A, it is A, B when A comes up again, and the chain reads "A > B > A".
        if (std::find(expanding_.begin(), expanding_.end(), found->first) != expanding_.end()) {
            std::string chain;
            for (auto& name : expanding_) chain += name + " > ";
            throw DataError(nameNode.Line(),
                            "template \"" + found->first + "\" contains itself (" + chain + found->first + ")");
        }
        source = &found->second;
    });
    Scope& inner = scopes_.emplace_back(Scope{Scope::Kind::Template, source->file});
    expanding_.push_back(source->name);
    GameObject& root = Build(source->root, inner, parent, scene);
    expanding_.pop_back();
    // Matters when a template's root is itself an instance: the outer scope has no object of its
    // own yet, and its paths start at this one.
    if (!scope.root) scope.root = &root;
    ApplyObjectKeys(node, root, scope);
    // Runs before the instance adds components and children, so override paths and types see only
    // what the template built.
    ApplyOverrides(node, root, scope);
    AddComponents(node, root, scope);
    AddChildren(node, root, scope, scene);
    return root;
}

void ObjectBuilder::ApplyObjectKeys(const DataNode& node, GameObject& object, const Scope& scope) {
    // Renamed first, so that messages for the other keys show the new name. A missing key leaves
    // the value alone, which for an instance is the template's.
    if (const DataNode* name = node.Find("name"))
        Guard(scope, Unbuilt(node, object.Parent() ? &object.Parent()->GetTransform() : nullptr, "object"), "name",
              [&] { object.SetName(ReadObjectName(*name)); });
    const std::string where = "object \"" + Where(object) + "\"";
    if (const DataNode* tag = node.Find("tag")) Guard(scope, where, "tag", [&] { object.SetTag(tag->AsText()); });
    if (const DataNode* layer = node.Find("layer"))
        Guard(scope, where, "layer", [&] { object.SetLayer(ReadLayer(*layer)); });
    if (const DataNode* placement = node.Find("transform"))
        Guard(scope, where, "transform", [&] {
            placement->ExpectOnly({"position", "rotation", "scale"});
            Transform& transform = object.GetTransform();
            // Each part stands alone: a "transform" with only "position" keeps the rotation and
            // scale.
            if (auto* position = placement->Find("position"))
                Within("position", [&] { transform.SetLocalPosition(detail::ReadVec3(*position)); });
            if (auto* rotation = placement->Find("rotation"))
                Within("rotation", [&] { transform.SetLocalRotation(detail::ReadRotation(*rotation)); });
            if (auto* scale = placement->Find("scale"))
                Within("scale", [&] { transform.SetLocalScale(detail::ReadVec3(*scale)); });
        });
    if (const DataNode* active = node.Find("active"))
        Guard(scope, where, "active", [&] { object.SetActive(active->AsBool()); });
}

void ObjectBuilder::AddComponents(const DataNode& node, GameObject& object, const Scope& scope) {
    const DataNode* list = node.Find("components");
    if (!list) return;
    const std::string where = "object \"" + Where(object) + "\"";
    // Checks the kind under Guard, so the Items() call of the loop below cannot throw a DataError
    // that names no file.
    Guard(scope, where, "components", [&] { list->Items(); });
    for (const DataNode& entry : list->Items()) {
        const TypeInfo* type = nullptr;
        std::unique_ptr<Component> component;
        Guard(scope, where, {}, [&] {
            entry.ExpectOnly({"type", "enabled", "fields"});
            const DataNode& typeNode = entry.Get("type");
            type = &detail::TypeNamed(typeNode, TypeCategory::Component, Registry());
            component = type->CreateComponent();
            if (!component) throw DataError(typeNode.Line(), type->Name() + " is abstract and cannot be created");
            if (const DataNode* enabled = entry.Find("enabled")) {
                auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                if (!behaviour) throw DataError(enabled->Line(), type->Name() + " has no enabled flag");
                behaviour->SetEnabled(enabled->AsBool());
            }
            if (const DataNode* fields = entry.Find("fields")) fields->Members();
        });
        Component& added = object.AddComponent(std::move(component));
        // Only pointers are queued, so the parsed data must outlive ReadAllFields.
        if (const DataNode* fields = entry.Find("fields")) pending_.push_back({&scope, &added, type, fields});
    }
}

void ObjectBuilder::AddChildren(const DataNode& node, GameObject& object, Scope& scope, Scene& scene) {
    const DataNode* list = node.Find("children");
    if (!list) return;
    Guard(scope, "object \"" + Where(object) + "\"", "children", [&] { list->Items(); });
    for (const DataNode& child : list->Items()) Build(child, scope, &object.GetTransform(), scene);
}

void ObjectBuilder::ApplyOverrides(const DataNode& node, GameObject& root, const Scope& scope) {
    const DataNode* list = node.Find("overrides");
    if (!list) return;
    const std::string where = "instance \"" + Where(root) + "\"";
    Guard(scope, where, "overrides", [&] { list->Items(); });
    for (std::size_t i = 0; i < list->Items().size(); ++i) {
        const DataNode& entry = list->Items()[i];
        const std::string field = "overrides[" + std::to_string(i) + "]";
        GameObject* target = &root;
        std::pair<Component*, const TypeInfo*> component{nullptr, nullptr};
        Guard(scope, where, field, [&] {
            entry.ExpectOnly({"path", "active", "type", "enabled", "fields"});
            if (const DataNode* path = entry.Find("path")) target = &DescendFrom(root, *path);
            const DataNode* typeNode = entry.Find("type");
            // Also guarantees that an entry with "fields" has found its component by the time it
            // is queued below.
            if (!typeNode && (entry.Find("enabled") || entry.Find("fields")))
                throw DataError(entry.Line(), "an override of \"enabled\" or \"fields\" names the component \"type\"");
            if (const DataNode* active = entry.Find("active")) target->SetActive(active->AsBool());
            if (!typeNode) return;
            component = FindComponent(*target, *typeNode);
            if (const DataNode* enabled = entry.Find("enabled")) {
                auto* behaviour = dynamic_cast<Behaviour*>(component.first);
                if (!behaviour) throw DataError(enabled->Line(), component.second->Name() + " has no enabled flag");
                behaviour->SetEnabled(enabled->AsBool());
            }
            if (const DataNode* fields = entry.Find("fields")) fields->Members();
        });
        // Queued behind the template's own fields for the same component; ReadAllFields goes in
        // order, so the override is read last.
        if (const DataNode* fields = entry.Find("fields"))
            pending_.push_back({&scope, component.first, component.second, fields});
    }
}

std::pair<Component*, const TypeInfo*> ObjectBuilder::FindComponent(GameObject& object,
                                                                    const DataNode& typeNode) const {
    const TypeInfo* type = &detail::TypeNamed(typeNode, TypeCategory::Component, Registry());
    // The first match in component order is taken, so a second component of the same type cannot
    // be overridden.
    for (auto& component : object.Components())
        if (type->IsInstance(*component)) return {component.get(), type};
    throw DataError(typeNode.Line(), "object \"" + Where(object) + "\" has no " + type->Name() + " component");
}

// ---------------------------------------------------------------- references

GameObject& ObjectBuilder::Descend(std::vector<GameObject*> candidates, const std::string& start,
                                   const DataNode& node) const {
    // Takes one name per step, and each must match exactly one candidate, as siblings may share a
    // name. For "Hall/Lamp" the slash at 4 gives "Hall"; then begin is 5, no slash follows, and
    // "Lamp" is looked up among Hall's children. start is used in messages only.
    const std::string& path = node.AsText();
    if (path.empty()) throw DataError(node.Line(), "an object path cannot be empty");
    std::string walked = start;
    for (std::size_t begin = 0;;) {
        std::size_t slash = path.find('/', begin);
        std::string_view name =
            std::string_view(path).substr(begin, slash == std::string::npos ? slash : slash - begin);
        GameObject* match = nullptr;
        int matches = 0;
        for (GameObject* candidate : candidates)
            if (candidate->GetName() == name) {
                match = candidate;
                ++matches;
            }
        if (matches != 1) {
            std::string place = walked.empty() ? "at the top of the scene" : "under \"" + walked + "\"";
            std::string what = matches == 0 ? "no object" : std::to_string(matches) + " objects";
            throw DataError(node.Line(),
                            "path \"" + path + "\" matches " + what + " named \"" + std::string(name) + "\" " + place);
        }
        walked = walked.empty() ? std::string(name) : walked + "/" + std::string(name);
        if (slash == std::string::npos) return *match;
        candidates = ChildrenOf(*match);
        begin = slash + 1;
    }
}

GameObject& ObjectBuilder::DescendFrom(GameObject& root, const DataNode& node) const {
    // Paths start below the root and leave out its name: under a root Door, its child is "Hinge",
    // not "Door/Hinge"; "." stands for the root itself.
    if (node.AsText() == ".") return root;
    return Descend(ChildrenOf(root), Where(root), node);
}

GameObject& ObjectBuilder::ResolveObject(const DataNode& node) {
    // The object form names a template and works from any scope. Plain text depends on current_,
    // so it can be resolved only while ReadAllFields is running.
    if (node.IsObject()) {
        node.ExpectOnly({"template", "path"});
        const DataNode& nameNode = node.Get("template");
        const Template* found = templates_.Find(nameNode.AsText());
        if (!found) throw DataError(nameNode.Line(), "unknown template \"" + nameNode.AsText() + "\"");
        const DataNode* path = node.Find("path");
        return path ? DescendFrom(*found->root, *path) : *found->root;
    }
    if (!node.IsText())
        throw DataError(node.Line(),
                        std::string("expected an object path or {\"template\": ...}, found ") + node.Describe());
    switch (current_->kind) {
    case Scope::Kind::Scene: return Descend(current_->scene->RootObjects(), {}, node);
    case Scope::Kind::Template: return DescendFrom(*current_->root, node);
    case Scope::Kind::Asset: break;
    }
    throw DataError(node.Line(), "an asset refers only to objects of templates ({\"template\": ...})");
}

Asset& ObjectBuilder::ResolveAsset(const DataNode& node) {
    if (!node.IsText()) throw DataError(node.Line(), std::string("expected an asset name, found ") + node.Describe());
    if (Asset* asset = assets_(node.AsText())) return *asset;
    throw DataError(node.Line(), "no asset named \"" + node.AsText() + "\"");
}

// ---------------------------------------------------------------- second pass

void ObjectBuilder::ReadAllFields() {
    // Runs once the objects exist, so a field may refer to one that comes later in the data.
    // Reading can call back into ResolveObject through *this, which is why current_ is set first.
    for (const PendingFields& pending : pending_) {
        current_ = pending.scope;
        try {
            ReadFields(*pending.fields, pending.type->OwnerOf(*pending.owner), *pending.type, *this);
        } catch (DataError& error) {
            std::string where;
            if (auto* component = dynamic_cast<Component*>(pending.owner))
                where = "object \"" + Where(component->GetGameObject()) + "\", component " + pending.type->Name();
            else where = "asset \"" + pending.owner->GetName() + "\"";
            Fail(*pending.scope, error, where);
        }
    }
    current_ = nullptr;
}

} // namespace Engine
