/*
 * Writes the world's scenes and assets as one JSON value by walking them and writing the fields
 * their registered types describe. DumpState makes one DumpContext and passes it to every field
 * written, so references to template objects come out the same way in scenes and assets.
 * DumpObject appends a whole object tree to one flat list, where the path tells the objects apart.
 */
#include "engine/scene/StateDump.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/TemplateStore.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/scene/ValueCodec.hpp"

namespace Engine {

namespace {

// Names template objects as {"template": name, "path": below the root}.
class DumpContext : public WriteContext {
public:
    // `templates` may be null, when the world has no TemplateStore; objects then get the base
    // class's description.
    DumpContext(const TypeRegistry& registry, const TemplateStore* templates)
        : WriteContext(registry), templates_(templates) {}

    Json DescribeObject(const GameObject& object) const override {
        if (templates_)
            if (auto located = templates_->Locate(object)) {
                // An object "Tip" below the root of "Items/Arrow" gives
                // {"template":"Items/Arrow","path":"Tip"}; the root itself has no "path".
                Json reference = {{"template", located->first->name}};
                if (!located->second.empty()) reference["path"] = located->second;
                return reference;
            }
        return WriteContext::DescribeObject(object);
    }

private:
    const TemplateStore* templates_;
};

void DumpObject(const GameObject& object, DumpContext& context, Json& out) {
    const Transform& transform = object.GetTransform();
    Json entry = {{"path", object.Path()},
                  {"tag", object.GetTag()},
                  {"layer", object.GetLayer()},
                  {"active", object.ActiveSelf()},
                  {"position", detail::Write(transform.LocalPosition(), context)},
                  {"rotation", detail::Write(transform.LocalRotation(), context)},
                  {"scale", detail::Write(transform.LocalScale(), context)}};
    Json components = Json::array();
    for (auto& component : object.Components()) {
        // A destroyed component can still be in the object's list, but is no longer part of its
        // state.
        if (component->Lifecycle().destroyed) continue;
        const Component& c = *component;
        // Null for a type without registration. Such a component is still listed by name, with
        // empty "fields", so it does not vanish from the dump.
        const TypeInfo* type = context.Registry().TypeOf(c);
        Json dumped = {{"type", context.Registry().NameOf(typeid(c))}};
        // Only behaviours have an "enabled" entry; for other components the key is absent.
        if (dynamic_cast<const Behaviour*>(&c)) dumped["enabled"] = c.IsEnabled();
        dumped["fields"] = type ? WriteFields(type->OwnerOf(*component), *type, context) : Json::object();
        components.push_back(std::move(dumped));
    }
    entry["components"] = std::move(components);
    // Added before the children are visited, so a parent precedes its subtree: A with children B
    // and D, where B holds C, gives A, B, C, D.
    out.push_back(std::move(entry));
    for (auto& child : object.Children()) DumpObject(*child, context, out);
}

} // namespace

Json DumpState(World& world, const TypeRegistry& registry) {
    DumpContext context(registry, world.FindSystem<TemplateStore>());
    Json scenes = Json::array();
    for (auto& scene : world.Scenes()) {
        Json objects = Json::array();
        for (auto& root : scene->Roots()) DumpObject(*root, context, objects);
        scenes.push_back(
            {{"name", scene->GetName()}, {"buildIndex", scene->BuildIndex()}, {"objects", std::move(objects)}});
    }
    Json assets = Json::array();
    // Without an AssetStore the dump still has "assets", as an empty array.
    if (AssetStore* store = world.FindSystem<AssetStore>())
        for (auto& asset : store->All()) {
            const Asset& a = *asset;
            const TypeInfo* type = registry.TypeOf(a);
            assets.push_back({{"name", a.GetName()},
                              {"type", registry.NameOf(typeid(a))},
                              {"fields", type ? WriteFields(type->OwnerOf(*asset), *type, context) : Json::object()}});
        }
    return {{"scenes", std::move(scenes)}, {"assets", std::move(assets)}};
}

} // namespace Engine
