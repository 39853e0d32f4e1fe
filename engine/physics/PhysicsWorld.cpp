#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

#include <algorithm>

namespace Engine {

namespace {

bool RayHitsBounds(const Aabb& box, const Vec3& origin, const Vec3& inverseDirection, float maxDistance) {
    float enter = 0, leave = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float t0 = (box.min[i] - origin[i]) * inverseDirection[i];
        float t1 = (box.max[i] - origin[i]) * inverseDirection[i];
        if (t0 > t1) std::swap(t0, t1);
        // NaN (a zero direction component exactly on a face) must not reject the box.
        if (t0 > enter) enter = t0;
        if (t1 < leave) leave = t1;
        if (enter > leave) return false;
    }
    return true;
}

void DeliverTo(GameObject& receiver, GameObject& other, bool enter) {
    // Every component hears of the contact, disabled ones too, so that a
    // contact can switch a behaviour on. Components added meanwhile hear it as well.
    auto& components = receiver.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (component.Lifecycle().destroyed || !component.Lifecycle().awake) continue;
        if (enter) component.OnTriggerEnter(other);
        else component.OnTriggerExit(other);
    }
}

} // namespace

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world) {
    // Room for a busy level's contacts, so that steps do not grow these lists.
    constexpr std::size_t kExpectedContacts = 256;
    contacts_.reserve(kExpectedContacts);
    found_.reserve(kExpectedContacts);
    events_.reserve(kExpectedContacts);
}

bool PhysicsWorld::MovingBodyOn(const GameObject& object) {
    for (auto& component : object.Components()) {
        const auto& state = component->Lifecycle();
        if (state.enabledNotified && !state.destroyed && dynamic_cast<const MovingBody*>(component.get())) return true;
    }
    return false;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.proxy_ >= 0) return;
    std::int32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::int32_t>(proxies_.size());
        proxies_.emplace_back();
    }
    Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
    proxy.collider = &collider;
    proxy.id = nextId_++;
    collider.proxy_ = slot;
    collider.movingBody_ = MovingBodyOn(collider.GetGameObject());
    sweep_.push_back({collider.Bounds(), &collider, &collider.GetGameObject(), proxy.id, slot, 0});
    ++colliderCount_;
}

void PhysicsWorld::Remove(Collider& collider) {
    std::int32_t slot = collider.proxy_;
    if (slot < 0) return;
    Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
    std::uint32_t id = proxy.id;
    // Contacts go without leave events.
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [id](const Contact& c) { return c.lowId == id || c.highId == id; }),
                    contacts_.end());
    sweep_.erase(std::find_if(sweep_.begin(), sweep_.end(), [slot](const SweepEntry& e) { return e.slot == slot; }));
    proxy = Proxy{};
    freeSlots_.push_back(slot);
    collider.proxy_ = -1;
    --colliderCount_;
}

void PhysicsWorld::RefreshBodies(GameObject& object) {
    bool moving = MovingBodyOn(object);
    for (auto& component : object.Components())
        if (auto* collider = dynamic_cast<Collider*>(component.get())) collider->movingBody_ = moving;
}

bool PhysicsWorld::StillRegistered(std::int32_t slot, std::uint32_t id) const {
    const Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
    return proxy.collider && proxy.id == id;
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    if (a.proxy_ < 0 || b.proxy_ < 0) return false;
    std::uint32_t ida = proxies_[static_cast<std::size_t>(a.proxy_)].id;
    std::uint32_t idb = proxies_[static_cast<std::size_t>(b.proxy_)].id;
    Contact key{std::min(ida, idb), std::max(ida, idb), 0, 0};
    return std::binary_search(contacts_.begin(), contacts_.end(), key);
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::UpdateProxies() {
    for (SweepEntry& entry : sweep_) {
        entry.bounds = entry.collider->Bounds();
        entry.kinds = static_cast<std::uint8_t>((entry.collider->isTrigger ? kTrigger : 0) |
                                                (entry.collider->movingBody_ ? kMoving : 0));
    }
}

void PhysicsWorld::SortByMinX() {
    // Objects move little between steps, so the order is nearly sorted and
    // an insertion sort runs in about linear time.
    auto before = [](const SweepEntry& a, const SweepEntry& b) {
        return a.bounds.min.x != b.bounds.min.x ? a.bounds.min.x < b.bounds.min.x : a.id < b.id;
    };
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
        if (!before(sweep_[i], sweep_[i - 1])) continue;
        SweepEntry value = sweep_[i];
        std::size_t j = i;
        while (j > 0 && before(value, sweep_[j - 1])) {
            sweep_[j] = sweep_[j - 1];
            --j;
        }
        sweep_[j] = value;
    }
}

void PhysicsWorld::FindContacts() {
    // Sweep and prune along X: only pairs whose X ranges overlap are looked at.
    found_.clear();
    const std::size_t count = sweep_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const SweepEntry& a = sweep_[i];
        for (std::size_t j = i + 1; j < count; ++j) {
            const SweepEntry& b = sweep_[j];
            if (b.bounds.min.x > a.bounds.max.x) break;
            if ((a.kinds | b.kinds) != (kTrigger | kMoving)) continue;
            if (!a.bounds.Overlaps(b.bounds) || a.object == b.object) continue;
            if (!Geometry::Overlap(a.collider->Shape(), b.collider->Shape())) continue;
            const SweepEntry& low = a.id < b.id ? a : b;
            const SweepEntry& high = a.id < b.id ? b : a;
            found_.push_back({low.id, high.id, low.slot, high.slot});
        }
    }
    std::sort(found_.begin(), found_.end());
}

void PhysicsWorld::OnPhysicsStep() {
    UpdateProxies();
    SortByMinX();
    FindContacts();

    // Both lists are sorted: one merge finds the contacts that ended and began.
    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i] < found_[j])) {
            events_.push_back({contacts_[i++], false});
        } else if (i == contacts_.size() || found_[j] < contacts_[i]) {
            events_.push_back({found_[j++], true});
        } else {
            ++i;
            ++j;
        }
    }
    contacts_.swap(found_);
    // Leaving one volume comes before entering the next.
    for (bool enter : {false, true})
        for (std::size_t k = 0; k < events_.size(); ++k)
            if (events_[k].enter == enter) Deliver(events_[k]);
}

void PhysicsWorld::Deliver(const Event& event) {
    const Contact& c = event.contact;
    auto valid = [&] { return StillRegistered(c.lowSlot, c.lowId) && StillRegistered(c.highSlot, c.highId); };
    if (!valid()) return; // a collider went away while earlier contacts were handed out
    GameObject& low = proxies_[static_cast<std::size_t>(c.lowSlot)].collider->GetGameObject();
    GameObject& high = proxies_[static_cast<std::size_t>(c.highSlot)].collider->GetGameObject();
    DeliverTo(low, high, event.enter);
    if (valid()) DeliverTo(high, low, event.enter);
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
    ++raycastCount_;
    Vec3 unit = Normalized(direction);
    if (unit == Vec3(0) || !(maxDistance >= 0)) return false;
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    Vec3 inverse = 1.0f / unit;
    float best = maxDistance;
    std::uint32_t bestId = 0;
    bool found = false;
    for (const SweepEntry& entry : sweep_) {
        Collider& collider = *entry.collider;
        if (collider.isTrigger && !hitTriggers) continue;
        int layer = collider.GetGameObject().GetLayer();
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        const WorldShape& shape = collider.Shape();
        if (!RayHitsBounds(shape.bounds, origin, inverse, best)) continue;
        float distance = 0;
        Vec3 normal;
        if (!Geometry::Raycast(shape, origin, unit, best, distance, normal)) continue;
        // Equal distances go to the collider enabled first, so results repeat.
        if (found && distance == best && entry.id > bestId) continue;
        best = distance;
        bestId = entry.id;
        hit = {origin + unit * distance, normal, distance, &collider};
        found = true;
    }
    return found;
}

void PhysicsWorld::SolidCollidersIn(const Aabb& box, std::vector<Collider*>& out) const {
    out.clear();
    for (const SweepEntry& entry : sweep_) {
        Collider* collider = entry.collider;
        if (!collider->isTrigger && collider->Bounds().Overlaps(box)) out.push_back(collider);
    }
}

void PhysicsWorld::AllColliders(std::vector<Collider*>& out) const {
    out.clear();
    for (const Proxy& proxy : proxies_)
        if (proxy.collider) out.push_back(proxy.collider);
    std::sort(out.begin(), out.end(), [this](Collider* a, Collider* b) {
        return proxies_[static_cast<std::size_t>(a->proxy_)].id < proxies_[static_cast<std::size_t>(b->proxy_)].id;
    });
}

} // namespace Engine
