/*
 * Runs an enemy through repeated lives on one object. Awake keeps the starting health, and every
 * enabling restores it along with the collider, the text and the flags. TakeDamage lowers the
 * points and leaves the death to DeathCheck, which closes the enemy to hits and starts Dive; after
 * the delay and a cloud, TimerDisable switches the object off, ready to be enabled again. Beside
 * this, TimerChoose clears the chooseTarget claim after a time.
 */
#include "game/combat/EnemyHealth.hpp"

#include "game/combat/ArrowScript.hpp"
#include "game/enemies/CloudManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"

namespace Enemy {

void EnemyHealth::Awake() {
    // Must happen before the first OnEnable, which sets heathPoints from startHealth.
    startHealth = heathPoints;
    colliderThis = GetGameObject().GetComponent<Engine::Collider>();
    // Projectiles stick in the aim point for a moment: room for them, so that no hit allocates.
    (AimPoint ? *AimPoint : GetGameObject()).ReserveChildren(Items::ArrowScript::kStuckAtOnce);
}

void EnemyHealth::Start() { startPosition = GetTransform().Position(); }

void EnemyHealth::OnEnable() {
    if (randomDamage && !damageType.empty()) {
        // The index relies on Range leaving out its upper bound: three entries give 0 to 2. An
        // empty list never gets here and keeps the typeItems it had.
        const DamageAndSprite& drawn =
            damageType[static_cast<std::size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(damageType.size())))];
        typeItems = drawn.type;
        if (icon) icon->SetSprite(drawn.sprite);
    }
    if (colliderThis) colliderThis->SetEnabled(true);
    // Raised before the health is restored, so listeners still see the points of the previous
    // life, 0 or below after a death.
    RespawnEvent.Invoke();
    heathPoints = startHealth;
    if (textHit) {
        textHit->SetEnabled(true);
        ShowHitPoints();
    }
    chooseTarget = false;
    alive = true;
    PlayCloud();
    // Needed at each enabling, because disabling the object ended the earlier routine.
    StartRoutine(TimerChoose());
}

void EnemyHealth::TakeDamage(int damage) {
    heathPoints -= damage;
    // A killing hit skips this trigger, so the animator gets only "die" from it: 3 points hit for
    // 5 leave -2.
    if (heathPoints >= 1 && animator) animator->SetTrigger("hit");
    chooseTarget = false;
    if (textHit) ShowHitPoints();
    DeathCheck();
    // Comes after DeathCheck, so on a killing hit listeners already find `alive` false.
    HitTaken.Invoke();
}

void EnemyHealth::DeathCheck() {
    if (heathPoints > 0) return;
    if (textHit) textHit->SetEnabled(false);
    if (colliderThis) colliderThis->SetEnabled(false);
    alive = false;
    if (animator) animator->SetTrigger("die");
    StartRoutine(Dive());
}

// Does not test textHit; callers must do so first.
void EnemyHealth::ShowHitPoints() { textHit->SetText(std::to_string(heathPoints)); }

void EnemyHealth::PlayCloud() {
    CloudManager* clouds = CloudManager::instance.Get();
    if (!clouds) return;
    if (BigDieParticle) clouds->ActivedParticle(GetTransform());
    else clouds->GetSmallParticle(GetTransform());
}

// The object goes out `delay` plus 0.1 seconds after DieEvent, with the cloud starting 0.1 seconds
// before the end.
Engine::Routine EnemyHealth::Dive() {
    DieEvent.Invoke();
    co_await Engine::Seconds{delay};
    PlayCloud();
    StartRoutine(TimerDisable());
}

Engine::Routine EnemyHealth::TimerDisable() {
    co_await Engine::Seconds{0.1f};
    GetGameObject().SetActive(false);
}

void EnemyHealth::AddRoutineRoom() {
    // The Engine:: prefix is needed, as the bare name would find this member function, which takes
    // no arguments.
    Engine::AddRoutineRoom(1, [this] { return TimerChoose(); });
}

// Looks once a second, so a claim lapses 30 to 31 seconds after it is made. One released by a hit
// and made again 25 seconds into the wait is cleared 5 seconds later.
Engine::Routine EnemyHealth::TimerChoose() {
    for (;;) {
        if (chooseTarget) {
            // A claim seen now lapses 30 s later, whatever happens meanwhile.
            co_await Engine::Seconds{30};
            chooseTarget = false;
            Engine::Log::Recurring("ChooseOff");
        }
        // Without this wait an unclaimed enemy would keep the loop spinning and never give control
        // back.
        co_await Engine::Seconds{1};
    }
}

void DamageAndSprite::Describe(Engine::TypeBuilder<DamageAndSprite>& type) {
    type.Field("type", &DamageAndSprite::type).Field("sprite", &DamageAndSprite::sprite);
}

void EnemyHealth::Describe(Engine::TypeBuilder<EnemyHealth>& type) {
    type.Field("BigDieParticle", &EnemyHealth::BigDieParticle)
        .Field("RespawnEvent", &EnemyHealth::RespawnEvent)
        .Field("DieEvent", &EnemyHealth::DieEvent)
        .Field("AimPoint", &EnemyHealth::AimPoint)
        .Field("heathPoints", &EnemyHealth::heathPoints)
        .Field("animator", &EnemyHealth::animator)
        .Field("weapon", &EnemyHealth::weapon)
        .Field("textHit", &EnemyHealth::textHit)
        .Field("typeItems", &EnemyHealth::typeItems)
        .Field("chooseTarget", &EnemyHealth::chooseTarget)
        .Field("alive", &EnemyHealth::alive)
        .Field("NotAvailable", &EnemyHealth::NotAvailable)
        .Field("startHealth", &EnemyHealth::startHealth)
        .Field("startPosition", &EnemyHealth::startPosition)
        .Field("colliderThis", &EnemyHealth::colliderThis)
        .Field("RandimizePosition", &EnemyHealth::RandimizePosition)
        .Field("randomDamage", &EnemyHealth::randomDamage)
        .Field("damageType", &EnemyHealth::damageType)
        .Field("icon", &EnemyHealth::icon)
        .Field("delay", &EnemyHealth::delay)
        .Operation("TakeDamage", &EnemyHealth::TakeDamage);
}

} // namespace Enemy
