#pragma once
// The on-screen cash counter. Every 0.2 s of game time it shows the amount
// and raises GoldChangedEvent when the amount differs from its last look, so
// several changes within one look raise it once and a change undone within
// one look raises nothing. Since the last amount starts at 0, the first look
// raises it for any amount but 0. The label keeps its scene text until then.
#include "game/treasure/Cash.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/Event.hpp"
#include "engine/ui/Text.hpp"

#include <cstdint>

namespace Engine {
template <class T> class TypeBuilder;
}

class CashDisplay : public Engine::Behaviour {
public:
    Engine::Event<> GoldChangedEvent; // the counter saw a changed amount

    // Starts the looks; they stop for good when the object is disabled.
    void Start() override;

    static void Describe(Engine::TypeBuilder<CashDisplay>& type);

private:
    Engine::Routine ViewCash();

    Engine::Ref<Engine::Text> text;
    Engine::Ref<Cash> cash;
    Engine::Seconds delay{0.2f}; // between two looks; made once and reused
    std::int32_t previousAmount = 0;
};
