#pragma once
// The pile of carried items on the hero's back: every item added to the
// inventory shows one copy, laid out on the grid of a VisualiserConfig with a
// little jitter; every item spent hides one, the top copy moving into its gap.
// The pile shows at most the config's MaxShown copies: items beyond that are
// counted, not shown, and are the first to go when items are spent; a copy
// hidden while others wait unshown makes room for one of them.
// ClearAnimated throws the whole pile off: every copy flies up, spins, shrinks
// and falls for a second, and then all copies are hidden.
#include "game/items/ItemVisualiser.hpp"
#include "game/items/VisualiserConfig.hpp"

#include <vector>

namespace Items {

class VisualAnimatorStack : public ItemVisualiser {
public:
    VisualAnimatorStack();

    void Awake() override;
    // Listeners of the inventory's ItemAddedEvent and ItemRemovedEvent.
    void Activate(TypeItems type, int amount) override;
    void Deactivate(TypeItems type, int amount) override;
    void ClearAnimated();
    // Scatters cut short by disabling end as if they had finished: every copy is hidden.
    void OnDisable() override;

    // The scatter of one copy over `duration` seconds.
    Engine::Routine SimulatePhysics(Engine::Ref<Engine::GameObject> target, float duration);
    // Places a copy at its grid index, with fresh jitter and mirror draw.
    void SetPos(Engine::GameObject& target, int index);

    const std::vector<Engine::Ref<Engine::GameObject>>& Pile() const { return Storage; }
    // Items of the kind added but not shown, since the pile was full.
    int Unshown(TypeItems type) const;
    int RunningScatters() const { return runningScatters; }

    static void Describe(Engine::TypeBuilder<VisualAnimatorStack>& type);

    static constexpr float G = 9.7f; // half the scatter's downward acceleration

private:
    void HideAll();
    std::size_t MaxShown() const;
    // Shows one copy of `section` on top of the pile; false when it has none.
    bool Show(ItemSection& section);
    int& Waiting(const ItemSection& section);
    // Shows items waiting unshown while the pile has room, in section order.
    void ShowWaiting();

    Engine::Ref<VisualiserConfig> Config;
    std::vector<Engine::Ref<Engine::GameObject>> Storage; // shown copies in pile order; index = grid place
    std::vector<int> unshown;                             // per section: items carried beyond what the pile shows
    int runningScatters = 0;
    static constexpr Engine::NextPhysicsStep interval{}; // the one wait every scatter step reuses
    Engine::Vec3 visualCashedLocalPos{0};
};

} // namespace Items
