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

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world) {}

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
    proxy.bounds = collider.Bounds();
    collider.proxy_ = slot;
    collider.movingBody_ = MovingBodyOn(collider.GetGameObject());
    order_.push_back(slot);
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
    order_.erase(std::find(order_.begin(), order_.end(), slot));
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
    for (std::int32_t slot : order_) {
        Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
        proxy.bounds = proxy.collider->Bounds();
        proxy.trigger = proxy.collider->isTrigger;
        proxy.moving = proxy.collider->movingBody_;
    }
}

void PhysicsWorld::SortByMinX() {
    // Objects move little between steps, so the order is nearly sorted and
    // an insertion sort runs in about linear time.
    auto before = [this](std::int32_t a, std::int32_t b) {
        const Proxy& pa = proxies_[static_cast<std::size_t>(a)];
        const Proxy& pb = proxies_[static_cast<std::size_t>(b)];
        return pa.bounds.min.x != pb.bounds.min.x ? pa.bounds.min.x < pb.bounds.min.x : pa.id < pb.id;
    };
    for (std::size_t i = 1; i < order_.size(); ++i) {
        std::int32_t value = order_[i];
        std::size_t j = i;
        while (j > 0 && before(value, order_[j - 1])) {
            order_[j] = order_[j - 1];
            --j;
        }
        order_[j] = value;
    }
}

void PhysicsWorld::FindContacts() {
    // Sweep and prune along X: only pairs whose X ranges overlap are looked at.
    found_.clear();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Proxy& a = proxies_[static_cast<std::size_t>(order_[i])];
        for (std::size_t j = i + 1; j < order_.size(); ++j) {
            const Proxy& b = proxies_[static_cast<std::size_t>(order_[j])];
            if (b.bounds.min.x > a.bounds.max.x) break;
            if (!(a.trigger || b.trigger) || !(a.moving || b.moving)) continue;
            if (!a.bounds.Overlaps(b.bounds)) continue;
            if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) continue;
            if (!Geometry::Overlap(a.collider->Shape(), b.collider->Shape())) continue;
            bool aLow = a.id < b.id;
            found_.push_back({aLow ? a.id : b.id, aLow ? b.id : a.id, aLow ? order_[i] : order_[j],
                              aLow ? order_[j] : order_[i]});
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
    Vec3 unit = Normalized(direction);
    if (unit == Vec3(0) || !(maxDistance >= 0)) return false;
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    Vec3 inverse = 1.0f / unit;
    float best = maxDistance;
    std::uint32_t bestId = 0;
    bool found = false;
    for (std::int32_t slot : order_) {
        const Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
        Collider& collider = *proxy.collider;
        if (collider.isTrigger && !hitTriggers) continue;
        int layer = collider.GetGameObject().GetLayer();
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        const WorldShape& shape = collider.Shape();
        if (!RayHitsBounds(shape.bounds, origin, inverse, best)) continue;
        float distance = 0;
        Vec3 normal;
        if (!Geometry::Raycast(shape, origin, unit, best, distance, normal)) continue;
        // Equal distances go to the collider enabled first, so results repeat.
        if (found && distance == best && proxy.id > bestId) continue;
        best = distance;
        bestId = proxy.id;
        hit = {origin + unit * distance, normal, distance, &collider};
        found = true;
    }
    return found;
}

void PhysicsWorld::SolidCollidersIn(const Aabb& box, std::vector<Collider*>& out) const {
    out.clear();
    for (std::int32_t slot : order_) {
        Collider* collider = proxies_[static_cast<std::size_t>(slot)].collider;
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
