/*
 * Applies hits to a boss's health sections and takes it from the last hit to its disappearance.
 * TakeDamage changes at most one section, then DeathCheck looks through the list; once nothing is
 * above 0 it records the death and starts TimerDisable, which switches the object off. The
 * recorded flag is what Start reads to switch off a boss that is already dead.
 */
#include "game/combat/BossHealth.hpp"

#include "game/combat/ArrowScript.hpp"
#include "game/enemies/CloudManager.hpp"

#include "engine/scene/TypeBuilder.hpp"

#include <string>

void HealthBoss::Describe(Engine::TypeBuilder<HealthBoss>& type) {
    type.Field("DieEvent", &HealthBoss::DieEvent)
        .Field("HitEvent", &HealthBoss::HitEvent)
        .Field("typeItems", &HealthBoss::typeItems)
        .Field("iconsDamage", &HealthBoss::iconsDamage)
        .Field("textAmount", &HealthBoss::textAmount)
        .Field("hitPoints", &HealthBoss::hitPoints);
}

void BossHealthData::Describe(Engine::TypeBuilder<BossHealthData>& type) {
    type.Field("alive", &BossHealthData::alive);
}

namespace {
void ShowHitPoints(HealthBoss& section) {
    if (section.textAmount) section.textAmount->SetText(std::to_string(section.hitPoints));
}
} // namespace

void BossHealth::Awake() {
    // Replaces whatever the scene data put in the field; without a collider on the object
    // DeathCheck skips that step.
    _collider = GetGameObject().GetComponent<Engine::Collider>();
    // Projectiles stick in the aim point for a moment: room for them, so that no hit allocates.
    (AimPoint ? *AimPoint : GetGameObject()).ReserveChildren(Items::ArrowScript::kStuckAtOnce);
}

void BossHealth::OnEnable() {
    for (HealthBoss& section : healths) {
        if (!weapon) break;
        // The search goes on after a match, so with several records of one kind the last sprite
        // stays. A section without a record gets neither picture nor number here.
        for (const Items::Weapon& record : weapon->weapons) {
            if (record.typeItems != section.typeItems) continue;
            if (section.iconsDamage) section.iconsDamage->SetSprite(record.sprite);
            ShowHitPoints(section);
        }
    }
}

void BossHealth::Start() {
    // Killed in an earlier run: it does not come back.
    if (!alive()) GetGameObject().SetActive(false);
}

bool BossHealth::alive() {
    Registrate();
    return _Data.alive;
}

void BossHealth::alive(bool value) {
    _Data.alive = value;
    Registrate();
}

void BossHealth::TakeDamage(int damage, Items::TypeItems typeItems) {
    for (HealthBoss& section : healths) {
        if (section.typeItems != typeItems) continue;
        // Not clamped: 3 points hit for 5 become -2, and the text shows -2.
        section.hitPoints -= damage;
        ShowHitPoints(section);
        if (section.hitPoints < 1) section.DieEvent.Invoke();
        else section.HitEvent.Invoke();
        if (section.hitPoints > 0 && animator) animator->SetTrigger("hit");
        break;
    }
    // Runs, like HitTaken after it, even when no section is of the hit's kind.
    DeathCheck();
    HitTaken.Invoke();
}

void BossHealth::DeathCheck() {
    for (HealthBoss& section : healths) {
        // One section above 0 keeps the boss alive and ends the walk, so the icons of later
        // sections are not looked at in this call.
        if (section.hitPoints > 0) return;
        // Only a section met at exactly 0 loses its icon; one below 0 keeps it.
        if (section.hitPoints == 0 && section.iconsDamage) section.iconsDamage->SetEnabled(false);
    }
    if (_collider) _collider->SetEnabled(false);
    if (animator) animator->SetTrigger("die");
    // Recorded before the delay, so the death counts even if the run ends before the object goes
    // out.
    alive(false);
    StartRoutine(TimerDisable());
}

Engine::Routine BossHealth::TimerDisable() {
    co_await Engine::Seconds{kDisableDelay};
    // The cloud comes first because disabling the object ends its routines; without a manager the
    // boss still goes out.
    if (CloudManager* clouds = CloudManager::instance.Get()) clouds->ActivedParticle(GetTransform());
    GetGameObject().SetActive(false);
}

void BossHealth::Describe(Engine::TypeBuilder<BossHealth>& type) {
    type.Field("AimPoint", &BossHealth::AimPoint)
        .Field("animator", &BossHealth::animator)
        .Field("weapon", &BossHealth::weapon)
        .Field("_collider", &BossHealth::_collider)
        .Field("healths", &BossHealth::healths);
    DescribeSaveable(type);
    // The casts pick the getter and the setter, since the bare name `alive` is overloaded.
    type.Property("alive", static_cast<bool (BossHealth::*)()>(&BossHealth::alive),
                  static_cast<void (BossHealth::*)(bool)>(&BossHealth::alive));
}
