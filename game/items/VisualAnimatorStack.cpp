#include "game/items/VisualAnimatorStack.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <algorithm>

namespace Items {

namespace {
constexpr std::size_t kPileRoom = 32;
constexpr float kScatterSeconds = 1.0f;
constexpr float kScatterLift = 10.0f;
constexpr float kShrinkPerSecond = 2.0f;
constexpr int kSpinLimit = 90; // degrees per second, the upper bound never drawn
} // namespace

VisualAnimatorStack::VisualAnimatorStack() { Storage.reserve(kPileRoom); }

void VisualAnimatorStack::SetPos(Engine::GameObject& target, int index) {
    Engine::Transform& t = target.GetTransform();
    Engine::Random& random = GetWorld().GetRandom();
    t.SetLocalScale(Engine::Vectors::One);
    const VisualiserConfig* config = Config.Get();
    if (!config) {
        t.SetLocalPosition(Engine::Vec3(0));
        return;
    }
    Engine::Vec3 angles = config->Rotation();
    if (config->RandomMirror() && random.Value() > 0.5f) angles = -angles;
    t.SetLocalEulerAngles(angles);

    // Row by row (x fastest, then z), then one layer up. A grid below 1 is a
    // data error reported when the config loads; it counts as 1 here.
    glm::ivec2 grid = glm::max(config->Grig(), glm::ivec2(1));
    int column = index % grid.x;
    int row = (index / grid.x) % grid.y;
    int layer = index / (grid.x * grid.y);
    Engine::Vec3 size = config->ItemGridSize();
    Engine::Vec3 minOffset = config->MinOffset();
    Engine::Vec3 maxOffset = config->MaxOffset();
    visualCashedLocalPos = Engine::Vec3(column * size.x, layer * size.y, row * size.z);
    visualCashedLocalPos.x += random.Range(minOffset.x, maxOffset.x) * size.x;
    visualCashedLocalPos.y += random.Range(minOffset.y, maxOffset.y) * size.y;
    visualCashedLocalPos.z += random.Range(minOffset.z, maxOffset.z) * size.z;
    t.SetLocalPosition(visualCashedLocalPos);
}

void VisualAnimatorStack::Activate(TypeItems type, int amount) {
    ItemSection* section = FindSection(type);
    if (!section) return;
    for (int n = 0; n < amount; ++n) {
        Engine::GameObject* copy = section->ActivateInstanse();
        if (!copy) return;
        Storage.emplace_back(copy);
        SetPos(*copy, static_cast<int>(Storage.size()) - 1);
    }
}

void VisualAnimatorStack::Deactivate(TypeItems type, int amount) {
    ItemSection* section = FindSection(type);
    if (!section) return;
    for (int n = 0; n < amount; ++n) {
        // Only copies that lie in the pile are taken off: after a scatter, a
        // ClearAll that told nobody, or items given in scene data, the section
        // may have fewer (or other) copies in the pile than items removed.
        Engine::GameObject* top = section->LastShown();
        auto place = std::find(Storage.begin(), Storage.end(), top);
        if (!top || place == Storage.end()) return;
        section->DeactivateInstanse();
        // The top copy of the pile moves into the gap.
        Engine::Ref<Engine::GameObject> last = Storage.back();
        *place = last;
        if (last) SetPos(*last, static_cast<int>(place - Storage.begin()));
        Storage.pop_back();
    }
}

void VisualAnimatorStack::ClearAnimated() {
    for (auto& copy : Storage) StartRoutine(SimulatePhysics(copy, kScatterSeconds));
    Storage.clear();
}

Engine::Routine VisualAnimatorStack::SimulatePhysics(Engine::Ref<Engine::GameObject> target, float duration) {
    ++runningScatters;
    Engine::Random& random = GetWorld().GetRandom();
    Engine::GameObject* holder = target ? target->Parent() : nullptr;
    Engine::Ref<Engine::GameObject> parent = holder;
    float u = random.Range(-1.0f, 1.0f);
    float w = random.Range(-1.0f, 1.0f);
    Engine::Vec3 impulse(u, kScatterLift, w);
    Engine::Vec3 spin;
    for (int axis = 0; axis < 3; ++axis) spin[axis] = static_cast<float>(random.Range(-kSpinLimit, kSpinLimit));
    if (target) target->GetTransform().Detach(); // flies in world space

    const Engine::Time& time = GetWorld().GetTime();
    while (duration > 0 && target) {
        float h = time.FixedDeltaTime();
        Engine::Transform& t = target->GetTransform();
        duration -= h;
        t.SetPosition(t.Position() + impulse * h);
        t.SetEulerAngles(t.EulerAngles() + spin * h);
        t.SetLocalScale(Engine::MoveTowards(t.LocalScale(), Engine::Vec3(0), kShrinkPerSecond * h));
        impulse.y -= 2 * G * h;
        co_await interval;
    }

    --runningScatters;
    if (target) target->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr);
    if (runningScatters == 0) HideAll();
}

void VisualAnimatorStack::HideAll() {
    for (ItemSection& section : Sections) section.DeactivateAll();
    // Every shown copy is hidden now, also those added during the scatter, so
    // the pile is empty; keeping them listed would reuse a copy twice.
    Storage.clear();
}

void VisualAnimatorStack::OnDisable() {
    // The scatter routines end with the object and would never count down.
    if (runningScatters == 0) return;
    runningScatters = 0;
    HideAll();
}

void VisualAnimatorStack::Describe(Engine::TypeBuilder<VisualAnimatorStack>& type) {
    type.Base<ItemVisualiser>()
        .Field("Config", &VisualAnimatorStack::Config)
        .Operation("ClearAnimated", &VisualAnimatorStack::ClearAnimated);
}

} // namespace Items
