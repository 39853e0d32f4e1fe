/*
 * Recycles the copies of each item kind by moving them between a hidden and a shown list, both
 * used from the back. Awake has to run Init on the sections first, as it fills the hidden lists
 * and sets the parent for later copies. The lists may hold references to copies destroyed
 * elsewhere, so taking one out means looking for the first that still exists.
 */
#include "game/items/ItemVisualiser.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <algorithm>

namespace Items {

namespace {
constexpr std::size_t kStackRoom = 8;
}

ItemVisualiser::ItemSection::ItemSection() {
    FreePool.reserve(kStackRoom);
    ActivePool.reserve(kStackRoom);
}

void ItemVisualiser::ItemSection::Init(Engine::Ref<Engine::GameObject> root) {
    poolRoot = std::move(root);
    FreePool.clear();
    ActivePool.clear();
    // Room for every copy made here, so showing them all never grows the lists.
    const std::size_t room = static_cast<std::size_t>(std::max<std::int32_t>(VisualPoolSize, 0));
    // A negative size counts as 0 here, since cast directly it would ask for a huge list.
    // Reserving never shrinks: a size of 3 keeps the constructor's 8, a size of 20 raises the room
    // to 20.
    FreePool.reserve(room);
    ActivePool.reserve(room);
    for (std::int32_t i = 0; i < VisualPoolSize; ++i) {
        Engine::GameObject* copy = CreateCopy();
        // A missing template would fail for each further copy as well, so the section stays empty
        // and showing returns nullptr.
        if (!copy) return;
        copy->SetActive(false);
        FreePool.emplace_back(copy);
    }
}

Engine::GameObject* ItemVisualiser::ItemSection::CreateCopy() {
    if (!VisualPrefab) return nullptr;
    Engine::Transform* parent = poolRoot ? &poolRoot->GetTransform() : nullptr;
    return &Engine::Instantiate(*VisualPrefab, parent);
}

Engine::GameObject* ItemVisualiser::ItemSection::ActivateInstanse() {
    Engine::GameObject* copy = nullptr;
    while (!copy && !FreePool.empty()) { // a copy destroyed meanwhile is skipped
        copy = FreePool.back().Get();
        FreePool.pop_back();
    }
    if (!copy) copy = CreateCopy(); // the pool grows without limit
    if (!copy) return nullptr;
    // A copy whose scatter was cut short was left where it fell.
    Engine::Transform* root = poolRoot ? &poolRoot->GetTransform() : nullptr;
    if (copy->GetTransform().Parent() != root) copy->GetTransform().SetParent(root);
    copy->SetActive(true);
    ActivePool.emplace_back(copy);
    return copy;
}

Engine::GameObject* ItemVisualiser::ItemSection::DeactivateInstanse() {
    // With A, B and C shown and C destroyed, one call drops C, hides and returns B, and leaves A
    // shown.
    while (!ActivePool.empty()) {
        Engine::GameObject* copy = ActivePool.back().Get();
        ActivePool.pop_back();
        if (!copy) continue;
        copy->SetActive(false);
        FreePool.emplace_back(copy);
        return copy;
    }
    return nullptr;
}

void ItemVisualiser::ItemSection::DeactivateAll() {
    // Ends because each call removes at least one entry, and nullptr comes back only once the list
    // is empty.
    while (DeactivateInstanse()) {}
}

Engine::GameObject* ItemVisualiser::ItemSection::LastShown() const {
    // Unlike hiding, this does not look past a destroyed copy: nullptr can come back while older
    // copies are still shown.
    return ActivePool.empty() ? nullptr : ActivePool.back().Get();
}

void ItemVisualiser::Awake() {
    // By reference, since Init fills the section's own lists; a loop over copies would lose them.
    for (ItemSection& section : Sections) section.Init(PoolRoot);
}

ItemVisualiser::ItemSection* ItemVisualiser::FindSection(TypeItems type) {
    for (ItemSection& section : Sections)
        if (section.type == type) return &section;
    return nullptr;
}

void ItemVisualiser::ReportNotImplemented(std::string_view display, std::string_view operation) const {
    Engine::Log::Error(std::string(display) + "." + std::string(operation) + " is not implemented (on " +
                       GetGameObject().Path() + ")");
}

void ItemVisualiser::ItemSection::Describe(Engine::TypeBuilder<ItemSection>& type) {
    // The two lists are left out because Init rebuilds them; it also replaces poolRoot with the
    // display's PoolRoot.
    type.Field("poolRoot", &ItemSection::poolRoot)
        .Field("type", &ItemSection::type)
        .Field("VisualPrefab", &ItemSection::VisualPrefab)
        .Field("VisualPoolSize", &ItemSection::VisualPoolSize);
}

void ItemVisualiser::Describe(Engine::TypeBuilder<ItemVisualiser>& type) {
    type.Field("PoolRoot", &ItemVisualiser::PoolRoot)
        .Field("Sections", &ItemVisualiser::Sections)
        .Operation("Activate", &ItemVisualiser::Activate)
        .Operation("Deactivate", &ItemVisualiser::Deactivate);
}

} // namespace Items
