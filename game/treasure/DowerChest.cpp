/*
 * Carries a chest through its rounds with three flags: `open` gates each trigger contact, `picked`
 * tells a pickup from a delivery, and `selected` is a reservation. Contacts arrive in
 * OnTriggerEnter and are sorted by tag. Both pickups start the InterpolateToTarget glide and end
 * in Take, which clears `open`, so a carried chest ignores the drop zone until OpenChestInvoke
 * sets the flag again. Deliver then pays, lets go of the carrier and frees the hero's slot, and
 * Respawn resets `open` and `picked` for the next round.
 */
#include "game/treasure/DowerChest.hpp"

#include "game/level/AppController.hpp"
#include "game/mercenaries/MercenaryScript.hpp"
#include "game/treasure/Cash.hpp"
#include "game/treasure/CoinsManager.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"

namespace {
// Sets how many coins are shown flying; the sum paid is `coins`, whatever this number is.
constexpr std::int32_t kCoinsFlying = 15;
constexpr std::int32_t kProgressPerChest = 10;
} // namespace

Items::PointData* DowerChest::SlotLink::Get() const {
    // The slot is looked up afresh on each call, because a stored pointer would go stale if the
    // list moved its storage. A missing hero or an index past the end gives nullptr.
    Items::PlayerItemsPoint* hero = owner.Get();
    return hero && index < hero->points.size() ? &hero->points[index] : nullptr;
}

void DowerChest::Awake() {
    startposition = GetTransform().Position();
    quaternionStart = GetTransform().Rotation();
    paidFrom_ = "a chest (" + GetGameObject().Path() + ")";
}

void DowerChest::OnEnable() {
    if (CollisionBox) CollisionBox->SetEnabled(true);
}

void DowerChest::OpenChestInvoke() {
    open = true;
    if (picked) return;
    if (animator) animator->SetBool("open", true);
    picked = false;
}

// Runs after the glide has been started. Clearing `selected` also lets a running TimeDontSelect
// end at its next wake-up.
void DowerChest::Take() {
    selected = false;
    open = false;
    picked = true;
    if (animator) animator->SetBool("open", false);
}

void DowerChest::OnTriggerEnter(Engine::GameObject& other) {
    // The flag has to be set before the chest enters the drop zone, since the entry is the moment
    // that is tested.
    if (!open) return;
    if (other.CompareTag("Player") && !picked) PickUpByHero();
    else if (other.CompareTag("Mercenary") && !picked) PickUpByMercenary(other);
    else if (other.CompareTag("Base")) Deliver();
}

void DowerChest::PickUpByHero() {
    Items::PlayerItemsPoint* hero = Items::PlayerItemsPoint::instance.Get();
    if (!hero) return;
    Items::PointData* slot = hero->FindFreePoint(type);
    // With no free slot nothing has changed yet, so the chest stays open and can be tried again on
    // the next contact.
    if (!slot) return;
    StartRoutine(InterpolateToTarget(slot->point));
    slot->AttachEvent.Invoke();
    slot->busy = true;
    // The subtraction turns the slot's address into its place in the list, so the third slot gives
    // index 2. It holds because `slot` points into hero->points.
    pointData = {hero, static_cast<std::size_t>(slot - hero->points.data())};
    Take();
}

void DowerChest::PickUpByMercenary(Engine::GameObject& mercenary) {
    auto* carrier = mercenary.GetComponent<Mercenary::MercenaryScript>();
    if (!carrier) return;
    StartRoutine(InterpolateToTarget(carrier->pointThrow));
    // Set before ChooseTarget, so the flag already stands when the mercenary picks its next goal.
    carrier->haveChest = true;
    carrier->ChooseTarget();
    Take();
}

void DowerChest::Deliver() {
    if (cash) cash->PayIn(coins, paidFrom_);
    DeliveredEvent.Invoke();
    if (CoinsManager* flights = CoinsManager::instance.Get()) flights->InChest(&GetGameObject(), kCoinsFlying, true);
    // Undoes the parenting done at the end of the glide, so that the hide animation does not
    // travel on with the carrier.
    GetTransform().Detach();
    if (animator) animator->SetTrigger("Hide");
    if (AppController* app = AppController::instance.Get()) app->procent += kProgressPerChest;
    if (Items::PointData* slot = pointData.Get()) slot->busy = false;
}

// Chases a moving target frame by frame. The speed grows by 7% each frame (15, 16.05, about 17.2,
// and about 29.5 after ten frames), so the chest catches up even with a carrier that runs away
// from it.
Engine::Routine DowerChest::InterpolateToTarget(Engine::Ref<Engine::GameObject> target) {
    float currentSpeed = 15;
    const float speedDelta = 1.07f;
    if (!target) co_return;
    Engine::Vec3 oldTargetPos = target->GetTransform().Position();
    float TargetDeltaMagnitude = 0;
    Engine::Transform& self = GetTransform();
    const Engine::Time& time = GetWorld().GetTime();
    for (;;) {
        if (!target) co_return; // the carrier went away
        Engine::Transform& goal = target->GetTransform();
        // If the target moved 0.2 in its last step, the chest counts as arrived within 0.3; on the
        // first pass the margin is 0.1 alone.
        if (glm::distance(self.Position(), goal.Position()) <= TargetDeltaMagnitude + 0.1f) break;
        // The margin follows the carrier's last step, so a chest chasing a
        // running carrier snaps on once within one frame's travel of it.
        TargetDeltaMagnitude = glm::distance(goal.Position(), oldTargetPos);
        oldTargetPos = goal.Position();
        self.SetPosition(Engine::MoveTowards(self.Position(), goal.Position(), currentSpeed * time.FrameDeltaTime()));
        currentSpeed *= speedDelta;
        co_await Engine::NextFrame{};
    }
    // No wait lies between the check at the top of the loop and this line, so the target still
    // exists.
    Engine::Transform& goal = target->GetTransform();
    self.SetPositionAndRotation(goal.Position(), goal.Rotation());
    self.SetParent(&goal, true);
}

void DowerChest::Respawn() {
    GetTransform().SetPositionAndRotation(startposition, quaternionStart);
    // Switching the object on brings OnEnable with it, which enables the collider again.
    GetGameObject().SetActive(true);
    open = false;
    picked = false;
    if (animator) animator->SetBool("open", false);
}

// `selected` must be set before this starts, or the loop ends at once. A chest taken after 4 s has
// the flag cleared by Take, and the routine finishes at the 10 s mark.
Engine::Routine DowerChest::TimeDontSelect() {
    while (selected) {
        co_await Engine::Seconds{10};
        if (!picked) selected = false;
    }
}

void DowerChest::OpenEventInvoke() { OpenEvent.Invoke(); }
void DowerChest::CloseEventInvole() { CloseEvent.Invoke(); }
void DowerChest::HideEventInvole() { HideEvent.Invoke(); }

// Scene data reaches fields and operations through these strings, so their spelling,
// "CloseEventInvole" included, has to stay as it is. `pointData` and `paidFrom_` are left out
// because they are made at run time.
void DowerChest::Describe(Engine::TypeBuilder<DowerChest>& type) {
    type.Field("OpenEvent", &DowerChest::OpenEvent)
        .Field("CloseEvent", &DowerChest::CloseEvent)
        .Field("HideEvent", &DowerChest::HideEvent)
        .Field("DeliveredEvent", &DowerChest::DeliveredEvent)
        .Field("coins", &DowerChest::coins)
        .Field("cash", &DowerChest::cash)
        .Field("type", &DowerChest::type)
        .Field("animator", &DowerChest::animator)
        .Field("startposition", &DowerChest::startposition)
        .Field("quaternionStart", &DowerChest::quaternionStart)
        .Field("open", &DowerChest::open)
        .Field("picked", &DowerChest::picked)
        .Field("selected", &DowerChest::selected)
        .Field("CollisionBox", &DowerChest::CollisionBox)
        .Operation("OpenChestInvoke", &DowerChest::OpenChestInvoke)
        .Operation("Respawn", &DowerChest::Respawn)
        .Operation("OpenEventInvoke", &DowerChest::OpenEventInvoke)
        .Operation("CloseEventInvole", &DowerChest::CloseEventInvole)
        .Operation("HideEventInvole", &DowerChest::HideEventInvole);
}
