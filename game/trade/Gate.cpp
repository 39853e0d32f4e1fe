/*
 * Sells a passage once: entering with enough cash charges the price, fires DoneEvent, stores the
 * open flag and takes the level step. On a later start the stored flag replays DoneEvent without a
 * charge. The level step is then repeated if no living guard remains.
 */
#include "game/trade/Gate.hpp"

#include "game/combat/BossHealth.hpp"
#include "game/level/AppController.hpp"
#include "game/trade/PriceLabels.hpp"
#include "game/treasure/Cash.hpp"

#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/TextMesh.hpp"

void GateData::Describe(Engine::TypeBuilder<GateData>& type) { type.Field("open", &GateData::open); }

void Gate::Awake() {
    if (text) text->SetText(Trade::PriceText(price));
}

void Gate::Start() {
    if (!open()) return;
    DoneEvent.Invoke();
    if (GuardIsDead()) UpdateAppController();
}

bool Gate::GuardIsDead() {
    // A gate that nobody guards counts as soon as it is open.
    return !gateGuard || !gateGuard->alive();
}

void Gate::OnTriggerEnter(Engine::GameObject& other) {
    if (!other.CompareTag("Player") || !cash) return;
    if (cash->amount() < price) return;
    // An open gate stops here, so walking through it again neither charges nor raises the level a
    // second time.
    if (open()) return;
    cash->Spend(price, GetGameObject().GetName());
    DoneEvent.Invoke();
    open(true);
    UpdateAppController();
}

void Gate::UpdateAppController() {
    AppController* controller = AppController::instance.Get();
    if (!controller) return;
    // Added to, not set: two open gates without living guards raise the level by 2 at start.
    controller->level += 1;
    controller->procent = 0;
    controller->viewADSCount = 0;
}

void Gate::Describe(Engine::TypeBuilder<Gate>& type) {
    type.Field("DoneEvent", &Gate::DoneEvent)
        .Field("price", &Gate::price)
        .Field("text", &Gate::text)
        .Field("cash", &Gate::cash)
        .Field("gateGuard", &Gate::gateGuard);
    DescribeSaveable(type);
    type.Operation("UpdateAppController", &Gate::UpdateAppController);
}
