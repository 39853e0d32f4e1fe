/*
 * Polls the cash from a routine, writes the amount to the label and reports changes between looks.
 */
#include "game/treasure/CashDisplay.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <string>

void CashDisplay::Describe(Engine::TypeBuilder<CashDisplay>& type) {
    type.Field("GoldChangedEvent", &CashDisplay::GoldChangedEvent)
        .Field("text", &CashDisplay::text)
        .Field("cash", &CashDisplay::cash)
        .Field("previousAmount", &CashDisplay::previousAmount);
}

void CashDisplay::Start() {
    // ViewCash uses the cash without testing it, so the routine must not start without one.
    if (!cash) {
        Engine::Log::Error("CashDisplay on \"" + ObjectName() + "\" has no cash to show");
        return;
    }
    StartRoutine(ViewCash());
}

Engine::Routine CashDisplay::ViewCash() {
    for (;;) {
        co_await delay;
        std::int32_t amount = cash->amount();
        if (text) text->SetText(std::to_string(amount));
        // The value read above is what gets remembered: if a listener turns 50 into 60, the next
        // look raises the event again.
        if (previousAmount != amount) GoldChangedEvent.Invoke();
        previousAmount = amount;
    }
}
