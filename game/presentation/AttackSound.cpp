/*
 * Plays the clip that matches the hero's current weapon when AttackCallback is called. The weapon
 * is read from PlayerDamage at that moment and not stored here, so the sound follows each change
 * of weapon without being told.
 */
#include "game/presentation/AttackSound.hpp"

#include "engine/scene/TypeBuilder.hpp"
#include "game/combat/PlayerDamage.hpp"

void AttackSound::Describe(Engine::TypeBuilder<AttackSound>& type) {
    type.Field("source", &AttackSound::source)
        .Field("damage", &AttackSound::damage)
        .Field("arrow", &AttackSound::arrow)
        .Field("sword", &AttackSound::sword)
        .Field("star", &AttackSound::star)
        .Field("axe", &AttackSound::axe)
        .Operation("AttackCallback", &AttackSound::AttackCallback);
}

void AttackSound::AttackCallback() {
    Engine::AudioSource* played = source.Get();
    const PlayerDamage* hero = damage.Get();
    if (!played || !hero) return;
    switch (hero->currentWeaponType) {
    case Items::TypeItems::Arrow: played->PlayClip(arrow); break;
    case Items::TypeItems::Sword: played->PlayClip(sword); break;
    case Items::TypeItems::StarSmall: played->PlayClip(star); break;
    case Items::TypeItems::BigAxe: played->PlayClip(axe); break;
    // A chest shares the item enum with the weapons but has no attack clip, so it stays silent.
    case Items::TypeItems::Chest: break;
    }
}
