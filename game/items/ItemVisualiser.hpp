#pragma once
// Base of the displays that show what the hero carries: one section per item
// kind, each a pool of reusable copies created under PoolRoot.
#include "game/items/TypeItems.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {

class ItemVisualiser : public Engine::Behaviour {
public:
    // The copies of one kind: hidden ones ready for use and shown ones, the
    // most recently shown on top of each stack.
    class ItemSection {
    public:
        TypeItems type = TypeItems::Arrow;

        ItemSection();
        // Creates the section's first copies under `root` (at the top of the scene without one).
        void Init(Engine::Ref<Engine::GameObject> root);
        // Shows a hidden copy, making a new one when none is left, and returns it.
        Engine::GameObject* ActivateInstanse();
        // Hides the most recently shown copy and returns it; nullptr when none is shown.
        Engine::GameObject* DeactivateInstanse();
        void DeactivateAll();
        // The most recently shown copy, or nullptr.
        Engine::GameObject* LastShown() const;

        static void Describe(Engine::TypeBuilder<ItemSection>& type);

    private:
        Engine::GameObject* CreateCopy(); // nullptr without a template

        Engine::Ref<Engine::GameObject> poolRoot;
        Engine::Ref<Engine::GameObject> VisualPrefab; // the template of one copy
        std::int32_t VisualPoolSize = 8;              // copies made in advance
        std::vector<Engine::Ref<Engine::GameObject>> FreePool;
        std::vector<Engine::Ref<Engine::GameObject>> ActivePool;
    };

    void Awake() override;

    virtual void Activate(TypeItems type, int amount) = 0;
    virtual void Deactivate(TypeItems type, int amount) = 0;

    static void Describe(Engine::TypeBuilder<ItemVisualiser>& type);

protected:
    // The first section of the kind, or nullptr.
    ItemSection* FindSection(TypeItems type);
    // For displays that are declared but not built: logs that the operation is missing.
    void ReportNotImplemented(std::string_view display, std::string_view operation) const;

    Engine::Ref<Engine::GameObject> PoolRoot; // origin and axes of the copies
    std::vector<ItemSection> Sections;
};

} // namespace Items
