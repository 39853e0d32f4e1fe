/*
 * Clones a live object tree in two passes. CloneTree has a Cloner check the whole tree, then build
 * the objects and components top down while recording each original with its clone, and last copy
 * the component fields. Fields must wait because a reference may point to a part of the tree that
 * is cloned later; the recorded pairs let it find its clone. The public functions make a fresh
 * Cloner for each call.
 */
#include "engine/scene/Instantiate.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/scene/ValueCodec.hpp"

#include <stdexcept>

namespace Engine {

namespace {

// Serves one clone only: copies_ and context_ keep growing, so a second tree would have the first
// one's fields copied again.
class Cloner {
public:
    explicit Cloner(World& world)
        : world_(world), registry_(world.System<SceneLoader>().Registry()), context_(registry_) {}

    // Refuses before anything is built, so that a failed clone leaves nothing behind.
    void Check(const GameObject& original) const {
        for (auto& component : original.Components()) {
            if (component->Lifecycle().destroyed) continue;
            const Component& c = *component;
            const TypeInfo* type = registry_.TypeOf(c);
            if (!type || !type->IsCreatable())
                throw std::logic_error("cannot clone \"" + original.Path() + "\": its component " +
                                       registry_.NameOf(typeid(c)) + " is not a registered, creatable type");
        }
        for (auto& child : original.Children())
            if (!child->IsDestroyPending()) Check(*child);
    }

    GameObject& Clone(GameObject& original, Transform* parent) {
        GameObject& clone =
            parent ? world_.CreateGameObject(original.GetName(), *parent) : world_.CreateGameObject(original.GetName());
        clone.SetTag(original.GetTag());
        clone.SetLayer(original.GetLayer());
        Transform& from = original.GetTransform();
        Transform& to = clone.GetTransform();
        to.SetLocalScale(from.LocalScale());
        if (parent) {
            to.SetLocalPosition(from.LocalPosition());
            to.SetLocalRotation(from.LocalRotation());
        } else {
            // World placement keeps the object where it was when the clone has no parent: at local
            // x = 1 under an unrotated, unscaled parent at x = 10, the clone stands at x = 11.
            to.SetPositionAndRotation(from.Position(), from.Rotation());
        }
        clone.SetActive(original.ActiveSelf());
        context_.AddClone(original, clone);
        for (auto& component : original.Components()) {
            if (component->Lifecycle().destroyed) continue;
            // Dereferenced without a test because Check has refused unregistered types; both must
            // skip the same destroyed components and pending children.
            const TypeInfo& type = *registry_.TypeOf(*component);
            std::unique_ptr<Component> copy = type.CreateComponent();
            if (auto* behaviour = dynamic_cast<Behaviour*>(copy.get())) behaviour->SetEnabled(component->IsEnabled());
            Component& added = clone.AddComponent(std::move(copy));
            context_.AddClone(*component, added);
            copies_.push_back({component.get(), &added, &type});
        }
        for (auto& child : original.Children())
            if (!child->IsDestroyPending()) Clone(*child, &to);
        return clone;
    }

    // After the whole tree exists, so that references inside it find their clones.
    void CopyFields() {
        // Qualified because this method's name hides the free CopyFields.
        for (auto& copy : copies_)
            Engine::CopyFields(copy.type->OwnerOf(*copy.original), copy.type->OwnerOf(*copy.clone), *copy.type,
                               context_);
    }

    Object* CloneOf(Object& original) const { return context_.Map(&original); }

private:
    struct Copy {
        Component* original;
        Component* clone;
        const TypeInfo* type;
    };
    World& world_;
    const TypeRegistry& registry_;
    CloneContext context_;
    std::vector<Copy> copies_;
};

struct Placement {
    Vec3 position;
    Quat rotation;
};

GameObject& CloneTree(GameObject& original, Transform* parent, Cloner& cloner, const Placement* placement = nullptr) {
    cloner.Check(original);
    // Opened after Check, so a refusal builds nothing, and held until the fields are copied and
    // the function returns.
    World::ConstructionScope scope(original.GetWorld());
    GameObject& clone = cloner.Clone(original, parent);
    // Replaces the placement Clone gave, in world terms even under a parent.
    if (placement) clone.GetTransform().SetPositionAndRotation(placement->position, placement->rotation);
    cloner.CopyFields();
    return clone;
}

} // namespace

GameObject& Instantiate(GameObject& original, Transform* parent) {
    Cloner cloner(original.GetWorld());
    return CloneTree(original, parent, cloner);
}

GameObject& Instantiate(GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    Cloner cloner(original.GetWorld());
    Placement placement{position, rotation};
    return CloneTree(original, parent, cloner, &placement);
}

Component& InstantiateComponent(Component& original, Transform* parent) {
    Cloner cloner(original.GetWorld());
    // The whole object is cloned, not the component alone. The original must not be marked
    // destroyed, as Clone records no counterpart for such components.
    CloneTree(original.GetGameObject(), parent, cloner);
    return static_cast<Component&>(*cloner.CloneOf(original));
}

} // namespace Engine
