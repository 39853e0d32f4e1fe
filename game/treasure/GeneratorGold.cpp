/*
 * Turns time into gold and gold into cash, with a purchase in front. Update runs the countdown and
 * adds to the stock, the heap and the label; OnTriggerEnter sends the hero to Purchase or Payout,
 * depending on the saved `active` flag. While the `starting` routine is unfinished, both stand
 * still. `goldNow` and `currentStep` describe the same stock and are reset together.
 */
#include "game/treasure/GeneratorGold.hpp"

#include "game/treasure/Cash.hpp"
#include "game/treasure/CoinsManager.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/TextMesh.hpp"

#include <algorithm>
#include <string>

void GeneratorGoldData::Describe(Engine::TypeBuilder<GeneratorGoldData>& type) {
    type.Field("active", &GeneratorGoldData::active);
}

void GeneratorGold::Awake() {
    HideHeap();
    // Update uses up timeToGeneration as its countdown, so the configured period is kept here for
    // each restart.
    startTime = timeToGeneration;
    // The gold that one heap step stands for. The division is done in float so that 10 gold over 4
    // steps gives 2.5 and not 2.
    stepsPersent = static_cast<float>(maxGold) / static_cast<float>(StepsVisuals.size());
}

void GeneratorGold::OnEnable() {
    // Bought but disabled within the start delay: the purchase still completes.
    if (starting.State() == Engine::RoutineState::Stopped) StartRoutine(starting);
}

void GeneratorGold::Start() {
    // The getter calls Registrate before it reads the record, so even this query goes through the
    // save system.
    if (active()) {
        if (miner) miner->SetActive(true);
        RefreshLabel();
    } else if (text) {
        text->SetText(std::to_string(price));
    }
}

void GeneratorGold::Update() {
    if (!active() || IsStarting()) return;
    timeToGeneration -= GetWorld().GetTime().FrameDeltaTime();
    if (timeToGeneration <= 0 && goldNow < maxGold) {
        ++goldNow;
        timeToGeneration = startTime;
        // With maxGold 10 and 5 steps, stepsPersent is 2 and the steps appear at 1, 3, 5, 7 and 9
        // gold. A new unit shows one step at most, and the size check ends the growth once the
        // whole heap is visible.
        if (stepsPersent * static_cast<float>(currentStep) < static_cast<float>(goldNow) &&
            currentStep < static_cast<std::int32_t>(StepsVisuals.size())) {
            if (Engine::GameObject* step = StepsVisuals[static_cast<std::size_t>(currentStep)].Get())
                step->SetActive(true);
            ++currentStep;
        }
        RefreshLabel();
    }
    if (animator) animator->SetBool("Mine", goldNow < maxGold);
}

// The event is raised even without a label, and also at start, after a purchase and after a
// payout, so listeners must not take it as proof of new gold.
void GeneratorGold::RefreshLabel() {
    if (text) text->SetText(std::to_string(goldNow) + "/" + std::to_string(maxGold));
    GoldAddedEvent.Invoke();
}

bool GeneratorGold::IsStarting() const { return !starting.IsDone(); }

void GeneratorGold::OnTriggerEnter(Engine::GameObject& other) {
    if (!other.CompareTag("Player") || IsStarting()) return;
    if (active()) Payout();
    else if (cash && cash->amount() >= price) Purchase();
}

void GeneratorGold::Payout() {
    if (cash) cash->PayIn(goldNow, GetGameObject().GetName());
    // Raised before the stock is cleared, so a listener can still read the paid amount through
    // GoldNow().
    PaidOutEvent.Invoke();
    // The clamp limits the show and not the payment: a stock of 25 pays 25 and asks for 10 coins.
    if (CoinsManager* coins = CoinsManager::instance.Get())
        coins->InChest(&GetGameObject(), std::clamp(goldNow, 0, kMaxCoinsShown), false);
    goldNow = 0;
    // Hiding the heap and zeroing currentStep belong together; with the old index the next load
    // would carry on from the middle of the heap.
    HideHeap();
    currentStep = 0;
    // The countdown goes on falling below zero while the mine is full. Without this restart a new
    // unit would appear in the next frame.
    timeToGeneration = startTime;
    RefreshLabel();
}

void GeneratorGold::Purchase() {
    // Relies on OnTriggerEnter having checked that `cash` is set and covers the price.
    cash->Spend(price, GetGameObject().GetName());
    // Bought from the moment it is paid for, so that a save within the start
    // delay keeps the mine with its price; it only fills once the delay is over.
    active(true);
    starting = StartRoutine(StartWithDelay(kStartDelay));
    RefreshLabel();
}

void GeneratorGold::HideHeap() {
    for (auto& step : StepsVisuals)
        if (step) step->SetActive(false);
}

// Nothing follows the wait because its end is the signal: IsStarting turns false and Update begins
// to count.
Engine::Routine GeneratorGold::StartWithDelay(float delay) {
    if (miner) miner->SetActive(true);
    co_await Engine::Seconds{delay};
}

void GeneratorGold::Describe(Engine::TypeBuilder<GeneratorGold>& type) {
    type.Field("GoldAddedEvent", &GeneratorGold::GoldAddedEvent)
        .Field("PaidOutEvent", &GeneratorGold::PaidOutEvent)
        .Field("timeToGeneration", &GeneratorGold::timeToGeneration)
        .Field("maxGold", &GeneratorGold::maxGold)
        .Field("cash", &GeneratorGold::cash)
        .Field("text", &GeneratorGold::text)
        .Field("animator", &GeneratorGold::animator)
        .Field("miner", &GeneratorGold::miner)
        .Field("price", &GeneratorGold::price)
        .Field("goldNow", &GeneratorGold::goldNow)
        .Field("startTime", &GeneratorGold::startTime)
        .Field("StepsVisuals", &GeneratorGold::StepsVisuals)
        .Field("stepsPersent", &GeneratorGold::stepsPersent)
        .Field("currentStep", &GeneratorGold::currentStep);
    DescribeSaveable(type);
}
