#include "game/presentation/ParticleEffectNoParentPlay.hpp"

#include "engine/scene/TypeBuilder.hpp"

void ParticleEffectNoParentPlay::Play() {
    Engine::Transform& self = GetTransform();
    if (!parent) parent = GetGameObject().Parent();
    if (GetGameObject().Parent()) self.Detach();
    // Without any parent there is no other place to go: it plays where it stands.
    if (parent) self.SetPosition(parent->GetTransform().Position());
    if (_ParticleSystem) _ParticleSystem->Play();
}

void ParticleEffectNoParentPlay::Describe(Engine::TypeBuilder<ParticleEffectNoParentPlay>& type) {
    type.Field("_ParticleSystem", &ParticleEffectNoParentPlay::_ParticleSystem)
        .Field("parent", &ParticleEffectNoParentPlay::parent)
        .Operation("Play", &ParticleEffectNoParentPlay::Play);
}
