#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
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
    // And for its triggers (a few cells each), so that one more enabled than ever allocates nothing.
    constexpr std::size_t kExpectedTriggers = 512, kCellsPerTrigger = 4;
    triggers_.reserve(kExpectedTriggers);
    largeTriggers_.reserve(kExpectedTriggers);
    triggerGrid_.Reserve(kExpectedTriggers, kExpectedTriggers * kCellsPerTrigger);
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
        // Room to free every slot, so that removing colliders (a wave falling at once) never allocates.
        freeSlots_.reserve(proxies_.capacity());
    }
    Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
    proxy.bounds = collider.Bounds();
    proxy.settled = false;
    proxy.still = false;
    proxy.collider = &collider;
    proxy.object = &collider.GetGameObject();
    proxy.id = nextId_++;
    proxy.kinds = 0;
    collider.proxy_ = slot;
    collider.movingBody_ = MovingBodyOn(collider.GetGameObject());
    collider.GetTransform().Watch();
    MakeLoose(slot);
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
    // The slot stays in loose_ until the next step; a collider that takes it over is loose as well.
    bool loose = proxy.loose;
    proxy = Proxy{};
    proxy.loose = loose;
    freeSlots_.push_back(slot);
    collider.proxy_ = -1;
    collider.GetTransform().Unwatch();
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

void PhysicsWorld::Rebuild() {
    // Every collider's bounds are read again, so what moved so far is known.
    GetWorld().TakeMovedTransforms([](Transform&) {});
    for (std::int32_t slot : loose_) proxies_[static_cast<std::size_t>(slot)].loose = false;
    loose_.clear();
    large_.clear();
    movers_.clear();
    triggers_.clear();
    largeTriggers_.clear();
    dynamicGrid_.Begin();
    triggerGrid_.Begin();
    std::size_t settling = 0;
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& proxy = proxies_[i];
        if (!proxy.collider) continue;
        auto slot = static_cast<std::int32_t>(i);
        const Aabb& bounds = proxy.collider->Bounds();
        proxy.still = bounds.min == proxy.bounds.min && bounds.max == proxy.bounds.max;
        proxy.bounds = bounds;
        proxy.kinds = static_cast<std::uint8_t>((proxy.collider->isTrigger ? kTrigger : 0) |
                                                (proxy.collider->movingBody_ ? kMoving : 0));
        if (proxy.kinds & kMoving) movers_.push_back(slot);
        if (proxy.kinds & kTrigger) {
            triggers_.push_back(slot);
            if (!triggerGrid_.Insert(slot, bounds)) largeTriggers_.push_back(slot);
        }
        if (proxy.still && proxy.settled) continue;
        // One that moved leaves the still grid at once (its entry there is passed over).
        proxy.settled = false;
        if (!dynamicGrid_.Insert(slot, bounds)) large_.push_back(slot);
        else if (proxy.still) ++settling;
    }
    dynamicGrid_.Finish();
    triggerGrid_.Finish();
    // The colliders that stood still since the last step join the still grid
    // once keeping them in the moving one has cost about as much as that
    // rebuild: so a collider that comes to rest costs constant time on average.
    settleDebt_ += settling;
    if (settling > 0 && settleDebt_ >= colliderCount_) SettleStill();
}

void PhysicsWorld::SettleStill() {
    settleDebt_ = 0;
    stillGrid_.Begin();
    dynamicGrid_.Begin();
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& proxy = proxies_[i];
        if (!proxy.collider) continue;
        auto slot = static_cast<std::int32_t>(i);
        // Large ones (which neither grid takes) never settle.
        proxy.settled = (proxy.settled || proxy.still) && stillGrid_.Insert(slot, proxy.bounds);
        if (!proxy.settled) dynamicGrid_.Insert(slot, proxy.bounds);
    }
    stillGrid_.Finish();
    dynamicGrid_.Finish();
}

void PhysicsWorld::Consider(const Proxy& a, const Proxy& b) {
    if ((a.kinds | b.kinds) != (kTrigger | kMoving)) return;
    if (!a.bounds.Overlaps(b.bounds) || a.object == b.object) return;
    if (!Geometry::Overlap(a.collider->Shape(), b.collider->Shape())) return;
    const Proxy& low = a.id < b.id ? a : b;
    const Proxy& high = a.id < b.id ? b : a;
    found_.push_back({low.id, high.id, low.collider->proxy_, high.collider->proxy_});
}

template <class Visit> void PhysicsWorld::ForEachFiled(Visit visit) const {
    visit(stillGrid_, [this](std::int32_t slot) {
        const Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
        return proxy.settled;
    });
    visit(dynamicGrid_, [this](std::int32_t slot) {
        const Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
        return !proxy.settled;
    });
}

void PhysicsWorld::FindContacts() {
    // Every contact has a moving body on one side: look around each of them.
    // Levels have few of those among many still colliders, so this costs
    // about the movers times the colliders near each.
    found_.clear();
    for (std::int32_t moverSlot : movers_) {
        const Proxy& mover = proxies_[static_cast<std::size_t>(moverSlot)];
        const std::uint32_t stamp = NextStamp();
        auto meet = [&](std::int32_t slot) {
            Proxy& other = proxies_[static_cast<std::size_t>(slot)];
            if (!other.collider || other.seen == stamp || slot == moverSlot) return;
            other.seen = stamp;
            // Two moving bodies meet once, from the one in the lower slot.
            if ((other.kinds & kMoving) && slot < moverSlot) return;
            Consider(mover, other);
        };
        if (!(mover.kinds & kTrigger)) {
            // A solid one touches triggers only: a crowd of solid movers never looks at each other.
            for (std::int32_t slot : largeTriggers_) meet(slot);
            if (!triggerGrid_.ForEachInBox(mover.bounds, meet))
                for (std::int32_t slot : triggers_) meet(slot);
            continue;
        }
        for (std::int32_t slot : large_) meet(slot);
        ForEachFiled([&](const BroadPhaseGrid& grid, auto filed) {
            auto visit = [&](std::int32_t slot) {
                if (filed(slot)) meet(slot);
            };
            if (!grid.ForEachInBox(mover.bounds, visit))
                for (std::size_t i = 0; i < proxies_.size(); ++i) visit(static_cast<std::int32_t>(i));
        });
    }
    // A large moving body and one in a grid may meet from both sides.
    std::sort(found_.begin(), found_.end());
    found_.erase(
        std::unique(found_.begin(), found_.end(), [](const Contact& a, const Contact& b) { return a.SamePair(b); }),
        found_.end());
}

void PhysicsWorld::OnPhysicsStep() {
    Rebuild();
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

std::uint32_t PhysicsWorld::NextStamp() const {
    if (++queryStamp_ == 0) {
        // After four billion looks the marks start again, so an old one cannot pass for new.
        for (Proxy& proxy : proxies_) proxy.seen = 0;
        queryStamp_ = 1;
    }
    return queryStamp_;
}

void PhysicsWorld::MakeLoose(std::int32_t slot) const {
    Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
    if (proxy.loose) return;
    proxy.loose = true;
    loose_.push_back(slot);
}

void PhysicsWorld::Settle() const {
    GetWorld().TakeMovedTransforms([this](Transform& transform) {
        for (auto& component : transform.GetGameObject().Components())
            if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->proxy_ >= 0)
                MakeLoose(collider->proxy_);
    });
}

template <class GridWalk, class Take> void PhysicsWorld::ForEachCandidate(GridWalk walk, Take take) const {
    Settle();
    const std::uint32_t stamp = NextStamp();
    auto once = [&](Proxy& proxy) {
        if (!proxy.collider || proxy.seen == stamp) return;
        proxy.seen = stamp;
        take(proxy);
    };
    // Loose ones are looked at where they are now, not where a grid filed them.
    for (std::int32_t slot : loose_) once(proxies_[static_cast<std::size_t>(slot)]);
    for (std::int32_t slot : large_) once(proxies_[static_cast<std::size_t>(slot)]);
    ForEachFiled([&](const BroadPhaseGrid& grid, auto filed) {
        walk(grid, [&](std::int32_t slot) {
            Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
            if (!proxy.loose && filed(slot)) once(proxy);
        });
    });
}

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
    auto test = [&](const Proxy& proxy) {
        Collider& collider = *proxy.collider;
        if (collider.isTrigger && !hitTriggers) return;
        if (!Layers::InMask(layerMask, collider.GetGameObject().GetLayer())) return;
        const WorldShape& shape = collider.Shape();
        if (!RayHitsBounds(shape.bounds, origin, inverse, best)) return;
        float distance = 0;
        Vec3 normal;
        if (!Geometry::Raycast(shape, origin, unit, best, distance, normal)) return;
        // Equal distances go to the collider enabled first, so results repeat.
        if (found && distance == best && proxy.id > bestId) return;
        best = distance;
        bestId = proxy.id;
        hit = {origin + unit * distance, normal, distance, &collider};
        found = true;
    };
    ForEachCandidate(
        [&](const BroadPhaseGrid& grid, auto visit) {
            // Cells beyond the nearest hit so far cannot hold a nearer one.
            grid.ForEachAlongRay(origin, unit, maxDistance, [&](std::int32_t slot) {
                visit(slot);
                return best;
            });
        },
        test);
    return found;
}

void PhysicsWorld::SolidCollidersIn(const Aabb& box, std::vector<Collider*>& out) const {
    out.clear();
    ForEachCandidate(
        [&](const BroadPhaseGrid& grid, auto visit) {
            if (grid.ForEachInBox(box, visit)) return;
            for (std::size_t i = 0; i < proxies_.size(); ++i) visit(static_cast<std::int32_t>(i));
        },
        [&](const Proxy& proxy) {
            if (!proxy.collider->isTrigger && proxy.collider->Bounds().Overlaps(box)) out.push_back(proxy.collider);
        });
    std::sort(out.begin(), out.end(), [this](const Collider* a, const Collider* b) {
        return proxies_[static_cast<std::size_t>(a->proxy_)].id < proxies_[static_cast<std::size_t>(b->proxy_)].id;
    });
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
