#include "game/level/MomentVibrations.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Vibration.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "game/combat/BossHealth.hpp"
#include "game/trade/Gate.hpp"
#include "game/trade/Trader.hpp"
#include "game/treasure/DowerChest.hpp"

#include <algorithm>

void MomentVibrations::Describe(Engine::TypeBuilder<MomentVibrations>& type) {
    type.Field("chestDeliveredMs", &MomentVibrations::chestDeliveredMs)
        .Field("purchaseMs", &MomentVibrations::purchaseMs)
        .Field("gateOpenedMs", &MomentVibrations::gateOpenedMs)
        .Field("bossDownMs", &MomentVibrations::bossDownMs);
}

void MomentVibrations::Pulse(int milliseconds) {
    if (IsActiveAndEnabled()) GetWorld().System<Engine::Vibration>().Pulse(milliseconds);
}

void MomentVibrations::Start() {
    Engine::World& world = GetWorld();
    const Engine::Scene& scene = GetGameObject().GetScene();
    // The listeners outlive nothing they use: the menu is asked through a weak reference.
    Engine::Ref<MomentVibrations> self(this);
    auto pulse = [self](int milliseconds) {
        if (MomentVibrations* vibrations = self.Get()) vibrations->Pulse(milliseconds);
    };
    for (DowerChest* chest : world.FindComponents<DowerChest>(scene))
        chest->Delivered().AddListener([pulse, ms = chestDeliveredMs] { pulse(ms); });
    for (Trade::Trader* trader : world.FindComponents<Trade::Trader>(scene))
        trader->PurchasedEvent.AddListener([pulse, ms = purchaseMs] { pulse(ms); });
    for (Gate* gate : world.FindComponents<Gate>(scene))
        gate->DoneEvent.AddListener([pulse, ms = gateOpenedMs] { pulse(ms); });
    for (BossHealth* boss : world.FindComponents<BossHealth>(scene)) {
        Engine::Ref<BossHealth> watched(boss);
        // A boss is down when its last section reaches 0; later hits (none reach it then) do not count again.
        boss->HitTaken.AddListener([pulse, watched, ms = bossDownMs, down = false]() mutable {
            const BossHealth* health = watched.Get();
            if (down || !health) return;
            // std::all_of, not ranges: the browser build's library has no ranges algorithms.
            down = std::all_of(health->healths.begin(), health->healths.end(),
                               [](const HealthBoss& section) { return section.hitPoints <= 0; });
            if (down) pulse(ms);
        });
    }
}
