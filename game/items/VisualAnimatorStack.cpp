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

void VisualAnimatorStack::Awake() {
    ItemVisualiser::Awake();
    unshown.assign(Sections.size(), 0);
    Storage.reserve(MaxShown());
}

std::size_t VisualAnimatorStack::MaxShown() const {
    // Without a config nothing caps the pile but what the hero carries.
    const VisualiserConfig* config = Config.Get();
    return config ? static_cast<std::size_t>(config->MaxShown()) : Storage.max_size();
}

int VisualAnimatorStack::Unshown(TypeItems type) const {
    for (std::size_t i = 0; i < Sections.size() && i < unshown.size(); ++i)
        if (Sections[i].type == type) return unshown[i];
    return 0;
}

int& VisualAnimatorStack::Waiting(const ItemSection& section) {
    if (unshown.size() != Sections.size()) unshown.resize(Sections.size(), 0); // sections set after waking
    return unshown[static_cast<std::size_t>(&section - Sections.data())];
}

bool VisualAnimatorStack::Show(ItemSection& section) {
    Engine::GameObject* copy = section.ActivateInstanse();
    if (!copy) return false;
    Storage.emplace_back(copy);
    SetPos(*copy, static_cast<int>(Storage.size()) - 1);
    return true;
}

void VisualAnimatorStack::ShowWaiting() {
    for (std::size_t i = 0; i < unshown.size() && Storage.size() < MaxShown(); ++i)
        while (unshown[i] > 0 && Storage.size() < MaxShown() && Show(Sections[i])) --unshown[i];
}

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
    int& waiting = Waiting(*section);
    for (int n = 0; n < amount; ++n) {
        if (Storage.size() >= MaxShown()) {
            // A full pile shows no more: the rest are only counted.
            waiting += amount - n;
            return;
        }
        if (!Show(*section)) return;
    }
}

void VisualAnimatorStack::Deactivate(TypeItems type, int amount) {
    ItemSection* section = FindSection(type);
    if (!section) return;
    int& waiting = Waiting(*section);
    int fromWaiting = std::min(std::max(amount, 0), waiting);
    waiting -= fromWaiting;
    amount -= fromWaiting;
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
    ShowWaiting();
}

void VisualAnimatorStack::ClearAnimated() {
    for (auto& copy : Storage) StartRoutine(SimulatePhysics(copy, kScatterSeconds));
    Storage.clear();
    std::fill(unshown.begin(), unshown.end(), 0);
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
    std::fill(unshown.begin(), unshown.end(), 0);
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
