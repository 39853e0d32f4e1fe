/*
 * Serves the hero by a timed routine and a mercenary directly from the trigger. Awake makes the
 * one routine, entering starts it and leaving stops it; as the same routine object is used again,
 * its place in a batch survives the absence. The countdown and the ring are shared with the
 * trigger methods, which put both back on leaving.
 */
#include "game/items/Generator.hpp"

#include "game/items/PoolItems.hpp"
#include "game/mercenaries/MercenaryScript.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <sstream>

namespace Items {

void Generator::Awake() {
    timerRoutine = TimerGo();
    timerStart = timer;
    PublishKind();
    if (timerStart <= 0) {
        std::ostringstream message;
        message << "Generator at " << GetGameObject().Path() << ": timer must be greater than 0 (is " << timerStart
                << "); the station hands out nothing";
        Engine::Log::Error(message.str());
    }
}

void Generator::PublishKind() {
    // A kind that the weapon data does not know leaves typeItems as it was.
    if (weapon && weapon->FindWeapon(typeItem)) typeItems = typeItem;
}

float Generator::Fill() const { return FillRing ? FillRing->FillAmount() : 0.0f; }

void Generator::SetFill(float amount) {
    if (FillRing) FillRing->SetFillAmount(amount);
}

void Generator::OnTriggerEnter(Engine::GameObject& other) {
    if (other.CompareTag("Player")) {
        // Must come before the start: the routine ends for good if it finds stop set at the head
        // of its outer loop.
        stop = false;
        PublishKind();
        playerTransform = &other;
        StartRoutine(timerRoutine);
    }
    if (other.CompareTag("Mercenary")) {
        auto* mercenary = other.GetComponent<Mercenary::MercenaryScript>();
        if (mercenary && !mercenary->haveWeapon && mercenary->typeItems == typeItems && pool)
            pool->ActiveItem(GetTransform().Position(), typeItem, false, &other);
    }
}

void Generator::OnTriggerExit(Engine::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    stop = true;
    StopRoutine(timerRoutine);
    // The timer and the ring go back together, because the countdown adds to the ring's present
    // fill; resetting one alone would put them out of step.
    timer = timerStart;
    SetFill(0);
}

Engine::Routine Generator::TimerGo() {
    if (timer <= 0) co_return; // reported at creation; counting down would never wait
    // Fill per second: a timer of 4 gives 0.25, so a frame of 0.5 s adds 0.125 and the ring is
    // full as the timer reaches 0.
    const float step = 1 / timer;
    const Engine::Time& time = GetWorld().GetTime();
    SetFill(0);
    while (!stop) {
        while (timer > 0) {
            float dt = time.FrameDeltaTime();
            timer -= dt;
            SetFill(Fill() + step * dt);
            co_await Engine::NextFrame{};
        }
        SetFill(0);
        int toGive = amountItem;
        // With amountItem 3 the inner loop brings toGive from 3 to 0, so one pass is the whole
        // batch; with 0 or less nothing is thrown.
        while (toGive > 0) {
            for (int i = 0; i < amountItem; ++i) {
                // Counted as thrown even when the pool had nothing to lend.
                if (pool) pool->ActiveItem(GetTransform().Position(), typeItem, true, playerTransform);
                --toGive;
                ThrowEvent.Invoke();
                // The pause follows the last item too: a batch of 3 takes about 0.15 s before the
                // next countdown begins.
                co_await Engine::Seconds{kThrowInterval};
            }
        }
        timer = timerStart;
    }
}

void Generator::Describe(Engine::TypeBuilder<Generator>& type) {
    type.Field("ThrowEvent", &Generator::ThrowEvent)
        .Field("FillRing", &Generator::FillRing)
        .Field("timer", &Generator::timer)
        .Field("pool", &Generator::pool)
        .Field("typeItem", &Generator::typeItem)
        .Field("amountItem", &Generator::amountItem)
        .Field("weapon", &Generator::weapon)
        .Field("typeItems", &Generator::typeItems)
        .Field("stop", &Generator::stop)
        .Field("timerStart", &Generator::timerStart)
        .Field("playerTransform", &Generator::playerTransform);
}

} // namespace Items
