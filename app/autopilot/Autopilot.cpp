#include "app/autopilot/Autopilot.hpp"

#include "app/level/LevelObjects.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/navigation/NavigationSystem.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

namespace App {

namespace {

constexpr float kStickReach = 100;     // pixels from where the finger went down
constexpr float kFightRange = 8;       // metres: well inside the hero's reach, clear of the trees
constexpr float kReachSlack = 3;       // metres short of an enemy a walk may end, to count as reaching it
constexpr double kFightStall = 3;      // seconds in range with no hit point lost
constexpr float kChestReach = 30;      // open chests this near are picked up before going home
constexpr int kMostToFetch = 40;       // weapons a visit to a generator aims at
constexpr double kLongestFetch = 25;   // seconds standing at a generator at most
constexpr int kMineWorthEmptying = 20; // coins waiting in a bought mine
constexpr int kGateShare = 5;          // while saving for a gate, buy only what costs a fifth of it at most
constexpr double kShopRest = 4;        // seconds before the same shop is tried again
constexpr double kTouchWait = 1.5;     // seconds on a trigger that did nothing before stepping out
constexpr double kBackOff = 0.8;       // seconds walking out of it, to walk in again
constexpr double kStuckWindow = 2.5;   // seconds of steering that must show some progress
constexpr double kSidestep = 1.2;      // seconds walking sideways round what blocks
constexpr double kLongestAdvert = 30;  // seconds on the advert panel before it is closed
constexpr double kDropFor = 90;        // seconds a plan given up on stays given up

std::string Format(Engine::Vec3 at) {
    return "(" + std::to_string(static_cast<int>(std::lround(at.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(at.z))) + ")";
}

std::string BossName(Engine::Vec3 at) { return "the guard boss at " + Format(at); }

Engine::Vec2 ScreenMiddle(Engine::World& world) {
    const auto& screen = world.System<Engine::Screen>();
    return {screen.Width() / 2.0f, screen.Height() / 2.0f};
}

} // namespace

void Autopilot::Send(TimelineEventType type, Engine::Vec2 at) {
    TimelineEvent event;
    event.type = type;
    event.position = at;
    deliver_(event);
}

void Autopilot::Release() {
    if (!fingerDown_) return;
    Send(TimelineEventType::PointerUp, finger_);
    fingerDown_ = false;
}

void Autopilot::Tap(Engine::World& world, std::string_view name) {
    const Engine::GameObject* button = LevelObjects::Find(world, name);
    if (!button || !button->ActiveInHierarchy()) return;
    const auto* rect = button->GetComponent<Engine::RectTransform>();
    if (!rect) return;
    auto corners = rect->WorldCorners();
    tapAt_ = (Engine::Vec2(corners[0]) + Engine::Vec2(corners[2])) * 0.5f;
    Release();
    Send(TimelineEventType::PointerDown, tapAt_);
    pendingUp_ = 1;
    Say("tap " + std::string(LevelObjects::PathOf(name)));
}

void Autopilot::Say(const std::string& line) const {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "autopilot %.1f s: ", gameTime_);
    Engine::Log::Info(stamp + line);
}

void Autopilot::Frame(Engine::World& world, double now) {
    gameTime_ = world.GetTime().Now();
    if (pendingUp_ > 0) {
        Send(TimelineEventType::PointerUp, tapAt_);
        pendingUp_ = 0;
        return;
    }
    // The whole level is read only when deciding; between decisions a glance
    // and the kept lists serve the counter, the cleared groups, the panels,
    // the plan's progress and steering.
    if (!Glance(world, lists_, sight_)) return;
    if (cashRead_ && sight_.cash != cashSeen_) Say("the counter shows " + std::to_string(sight_.cash));
    ForEachOpenChest(lists_, [&](const std::string& group) { clearedAt_[group] = now; });
    cashSeen_ = sight_.cash;
    cashRead_ = true;
    if (UsePanels(world, sight_, now)) return;
    if (decidedAt_ < 0 || now - decidedAt_ >= kDecideInterval) {
        std::optional<Sight> sight = Look(world, lists_);
        if (!sight) return;
        sight_ = std::move(*sight);
        decidedAt_ = now;
        Adopt(Decide(world, sight_), sight_, now);
    }
    Persevere(sight_, now);
    Steer(world, sight_, now);
}

void Autopilot::Adopt(Plan plan, const Sight& sight, double now) {
    if (plan.line != plan_.line) {
        Say(plan.line + " (cash " + std::to_string(sight.cash) + ")");
        plannedAt_ = now;
    }
    const bool otherAim = plan.key != plan_.key;
    plan_ = std::move(plan);
    if (otherAim) progressMark_ = ProgressMark(sight);
}

// Seconds a plan may get nowhere (summed over its tries, its walks included) before it is given up.
double Autopilot::Patience(Task task) {
    switch (task) {
    case Task::Fetch: return 60; // no weapon lands on the pile
    case Task::Fight: return 60; // no hit point falls
    case Task::Carry: return 90; // the chests on the back pay nothing
    default: return 45;          // the chest never comes onto the back; the cash never changes at a shop
    }
}

bool Autopilot::Dropped(const std::string& key) const {
    auto it = droppedUntil_.find(key);
    return it != droppedUntil_.end() && it->second > decidedAt_;
}

// What changes when the current plan gets somewhere: the weapons of its kind
// carried, the hit points its group or boss has standing, the chests on the
// back, the cash.
long long Autopilot::ProgressMark(const Sight& sight) const {
    switch (plan_.task) {
    case Task::Fetch: return sight.Carried(plan_.kind);
    case Task::Fight: return StandingHitPoints(lists_, plan_.whom, plan_.goal);
    case Task::Pick:
    case Task::Carry: return static_cast<long long>(sight.cash) * 16 + sight.chestsCarried;
    default: return sight.cash;
    }
}

void Autopilot::Persevere(const Sight& sight, double now) {
    const double since = perseveredAt_ < 0 ? now : perseveredAt_;
    perseveredAt_ = now;
    if (plan_.key.empty()) return;
    const long long mark = ProgressMark(sight);
    double& stalled = stalledFor_[plan_.key];
    if (mark != progressMark_) {
        progressMark_ = mark;
        stalled = 0;
        return;
    }
    stalled += now - since;
    if (stalled <= Patience(plan_.task)) return;
    stalled = 0;
    droppedUntil_[plan_.key] = now + kDropFor;
    Say("give up on " + plan_.key + " for now: it got nowhere");
    decidedAt_ = -1; // choose again at once
}

// The panels open when the hero walks into their places; they take taps only.
bool Autopilot::UsePanels(Engine::World& world, const Sight& sight, double now) {
    if (!sight.smithPanelOpen && !sight.advertPanelOpen) {
        panelOpenedAt_ = -1;
        watchTapped_ = false;
        return false;
    }
    Release();
    if (panelOpenedAt_ < 0) panelOpenedAt_ = now;
    if (sight.advertPanelOpen) {
        // A player watches the advert for its coins, once per showing.
        if (!watchTapped_) {
            watchTapped_ = true;
            Tap(world, "AdvertWatch");
        } else if (const Engine::GameObject* countdown = LevelObjects::Find(world, "AdvertCountdown");
                   (countdown && !countdown->ActiveInHierarchy()) || now - panelOpenedAt_ > kLongestAdvert) {
            // Played (or stuck): the reward is in, close it.
            Tap(world, "AdvertClose");
        }
        return true;
    }
    for (const LevelObjects::SmithLine& line : LevelObjects::SmithLines()) {
        const Engine::GameObject* shown = LevelObjects::Find(world, line.offer);
        const Engine::GameObject* price = LevelObjects::Find(world, line.price);
        if (!shown || !shown->ActiveInHierarchy() || !price) continue;
        const auto* text = price->GetComponent<Engine::Text>();
        if (!text || LeadingNumber(text->GetText()) > sight.cash) continue;
        const std::string_view path = LevelObjects::PathOf(line.line);
        Say("buy the smith's " + std::string(path.substr(path.rfind('/') + 1)) + " for " + text->GetText() + " (cash " +
            std::to_string(sight.cash) + ")");
        Tap(world, line.buy);
        return true;
    }
    shopRestUntil_["Smith"] = now + 30;
    Tap(world, "SmithClose");
    return true;
}

bool Autopilot::Reachable(Engine::World& world, const Sight& sight, Engine::Vec3 place, float within) {
    Engine::NavMeshPath path;
    world.System<Engine::NavigationSystem>().CalculatePath(sight.hero, place, path);
    if (path.status == Engine::NavMeshPathStatus::PathComplete) return true;
    return path.status == Engine::NavMeshPathStatus::PathPartial && !path.corners.empty() &&
           Flat(path.corners.back(), place) <= within;
}

Autopilot::Plan Autopilot::Decide(Engine::World& world, const Sight& sight) {
    Plan plan;
    // Chests first: a carried chest is coins not yet counted.
    const SightGroup* nearestChest = nullptr;
    for (const SightGroup& group : sight.groups)
        if (group.chestOpen &&
            (!nearestChest || Flat(group.chest, sight.hero) < Flat(nearestChest->chest, sight.hero)) &&
            !Dropped("pick " + group.name) && Reachable(world, sight, group.chest, 1.5f))
            nearestChest = &group;
    const bool roomForMore = sight.freeChestSlots > 0 && nearestChest &&
                             (sight.chestsCarried == 0 || Flat(nearestChest->chest, sight.hero) < kChestReach);
    if (roomForMore) {
        plan.task = Task::Pick;
        plan.goal = nearestChest->chest;
        plan.near = 0.3f;
        plan.key = "pick " + nearestChest->name;
        plan.line = "pick up the chest of " + nearestChest->name + " at " + Format(plan.goal);
        return plan;
    }
    if (sight.chestsCarried > 0 && !Dropped("carry")) {
        plan.task = Task::Carry;
        plan.goal = sight.base;
        plan.near = 0.3f;
        plan.key = "carry";
        plan.line = "carry " + std::to_string(sight.chestsCarried) + " chest(s) to the drop zone";
        return plan;
    }
    if (PlanPurchase(world, sight, plan)) return plan;
    if (PlanFight(world, sight, plan)) return plan;
    plan.task = Task::Wait;
    plan.goal = sight.base + Engine::Vec3(0, 0, 10);
    plan.line = "wait in the camp for the next wave";
    return plan;
}

bool Autopilot::PlanPurchase(Engine::World& world, const Sight& sight, Plan& plan) {
    auto resting = [&](const SightShop& shop) {
        auto it = shopRestUntil_.find(shop.name);
        return it != shopRestUntil_.end() && it->second > decidedAt_;
    };
    const SightShop* best = nullptr;
    auto rank = [](SightShop::Kind kind) {
        switch (kind) {
        case SightShop::Kind::Gate: return 0;
        case SightShop::Kind::Build: return 1; // its first stage opens the second clearing
        case SightShop::Kind::Mine: return 2;
        case SightShop::Kind::Pad: return 3;
        case SightShop::Kind::Smith: return 4;
        }
        return 5;
    };
    // Saving for the next gate: meanwhile only what costs a small part of it.
    int nextGate = 0;
    for (const SightShop& shop : sight.shops)
        if (shop.kind == SightShop::Kind::Gate && shop.onOffer && (nextGate == 0 || shop.price < nextGate))
            nextGate = shop.price;
    for (const SightShop& shop : sight.shops) {
        if (resting(shop) || Dropped("shop " + shop.name)) continue;
        const bool worth = shop.kind == SightShop::Kind::Gate || nextGate == 0 || shop.price * kGateShare <= nextGate;
        const bool buy = worth && shop.onOffer && shop.price > 0 && shop.price <= sight.cash;
        const bool empty = shop.kind == SightShop::Kind::Mine && !shop.onOffer && shop.stock >= kMineWorthEmptying;
        if (!buy && !empty) continue;
        if (best && rank(best->kind) <= rank(shop.kind)) continue;
        if (!Reachable(world, sight, shop.entry, 2.5f)) continue;
        best = &shop;
    }
    if (!best) return false;
    const bool collect = !best->onOffer;
    plan.task = collect ? Task::Collect : Task::Buy;
    plan.goal = best->entry;
    plan.near = 0.4f;
    plan.shop = best->name;
    plan.key = "shop " + best->name;
    plan.line = collect ? "empty " + best->name + " (" + std::to_string(best->stock) + " coins waiting)"
                        : "buy at " + best->name + " for " + std::to_string(best->price);
    return true;
}

bool Autopilot::PlanFight(Engine::World& world, const Sight& sight, Plan& plan) {
    // The group cleared longest ago (never: first) that it can reach, as a
    // player goes round the areas rather than clearing the nearest clearing
    // for ever. In it, while a fetch for it is still filling, the nearest
    // enemy of that kind; else the nearest of a kind on the pile; else the
    // nearest. Without a group, the nearest boss section.
    auto givenUp = [&](const std::string& whom) { return Dropped("fight " + whom) || Dropped("fetch for " + whom); };
    const SightGroup* targetGroup = nullptr;
    std::vector<const SightTarget*> reachable, inGroup;
    double bestCleared = std::numeric_limits<double>::max();
    float groupDistance = std::numeric_limits<float>::max();
    for (const SightGroup& group : sight.groups) {
        if (givenUp(group.name)) continue;
        auto it = clearedAt_.find(group.name);
        const double cleared = it == clearedAt_.end() ? -1 : it->second;
        if (cleared > bestCleared) continue;
        reachable.clear();
        float nearest = std::numeric_limits<float>::max();
        for (const SightTarget& enemy : group.enemies)
            if (Reachable(world, sight, enemy.position, kReachSlack)) {
                reachable.push_back(&enemy);
                nearest = std::min(nearest, Flat(enemy.position, sight.hero));
            }
        if (reachable.empty() || (cleared == bestCleared && nearest >= groupDistance)) continue;
        targetGroup = &group;
        bestCleared = cleared;
        groupDistance = nearest;
        inGroup.swap(reachable);
    }
    const SightTarget* target = nullptr;
    float best = std::numeric_limits<float>::max();
    if (targetGroup) {
        const bool filling = plan_.task == Task::Fetch && plan_.whom == targetGroup->name &&
                             sight.Carried(plan_.kind) < plan_.need && decidedAt_ - plannedAt_ < kLongestFetch;
        auto rank = [&](const SightTarget& enemy) {
            const int tier = filling ? (enemy.kind == plan_.kind ? 0 : 2) : (sight.Carried(enemy.kind) > 0 ? 0 : 1);
            return std::pair(tier, Flat(enemy.position, sight.hero));
        };
        for (const SightTarget* enemy : inGroup)
            if (!target || rank(*enemy) < rank(*target)) target = enemy;
    } else {
        for (const SightTarget& section : sight.bossSections) {
            const float distance = Flat(section.position, sight.hero);
            if (distance < best && !givenUp(BossName(section.position)) &&
                Reachable(world, sight, section.position, kReachSlack)) {
                best = distance;
                target = &section;
            }
        }
    }
    if (!target) return false;
    int need = 0;
    if (targetGroup) {
        for (const SightTarget& enemy : targetGroup->enemies)
            if (enemy.kind == target->kind) need += enemy.hitPoints;
    } else {
        for (const SightTarget& section : sight.bossSections)
            if (section.kind == target->kind && Flat(section.position, target->position) < 0.1f)
                need += section.hitPoints;
    }
    need = std::min(need, kMostToFetch);
    const std::string whom = targetGroup ? targetGroup->name : BossName(target->position);
    const int carried = sight.Carried(target->kind);
    const bool fetching = plan_.task == Task::Fetch && plan_.kind == target->kind;
    const bool stillFilling = fetching && carried < plan_.need && decidedAt_ - plannedAt_ < kLongestFetch;
    if (carried == 0 || stillFilling) {
        for (const auto& [kind, at] : sight.generators) {
            if (kind != target->kind) continue;
            plan.task = Task::Fetch;
            plan.goal = at;
            plan.near = 0.4f;
            plan.kind = kind;
            plan.need = fetching ? plan_.need : need;
            plan.whom = whom;
            plan.key = "fetch for " + whom;
            plan.line = "fetch " + std::to_string(plan.need) + " " + KindName(kind) + " for " + whom;
            return true;
        }
        return false; // no generator makes what hurts it
    }
    // Standing in range while nothing falls (a tree in the way, the hero turned
    // aside): walk closer, step by step.
    int standing = 0;
    for (const SightGroup& group : sight.groups)
        for (const SightTarget& enemy : group.enemies) standing += enemy.hitPoints;
    for (const SightTarget& section : sight.bossSections) standing += section.hitPoints;
    if (plan_.task != Task::Fight || standing != fightHitPoints_ || Flat(plan_.goal, target->position) > 0.5f) {
        fightHitPoints_ = standing;
        fightProgressAt_ = decidedAt_;
        if (plan_.task != Task::Fight || Flat(plan_.goal, target->position) > 0.5f) fightCloser_ = 0;
    } else if (decidedAt_ - fightProgressAt_ > kFightStall) {
        fightProgressAt_ = decidedAt_;
        fightCloser_ = std::min(fightCloser_ + 2.0f, kFightRange - 1.5f);
    }
    plan.task = Task::Fight;
    plan.goal = target->position;
    plan.near = kFightRange - fightCloser_;
    plan.kind = target->kind;
    plan.whom = whom;
    plan.key = "fight " + whom;
    plan.line = "fight " + whom + " with " + KindName(target->kind);
    return true;
}

void Autopilot::Steer(Engine::World& world, const Sight& sight, double now) {
    const bool touches = plan_.task == Task::Pick || plan_.task == Task::Buy || plan_.task == Task::Collect;
    if (now < backOffUntil_) {
        // Out of a trigger that was entered already (a chest opened under the
        // hero, a shop used a moment ago): only a new entry counts.
        Push(world, sight, sight.hero + (sight.hero - plan_.goal) + Engine::Vec3(0, 0, -0.5f));
        return;
    }
    if (Flat(sight.hero, plan_.goal) <= plan_.near) {
        Release();
        progressAt_ = now;
        if (!plan_.shop.empty()) shopRestUntil_[plan_.shop] = now + kShopRest;
        if (!touches) return;
        if (touchedAt_ < 0) touchedAt_ = now;
        if (now - touchedAt_ > kTouchWait) {
            touchedAt_ = -1;
            backOffUntil_ = now + kBackOff;
        }
        return;
    }
    touchedAt_ = -1;
    if (Flat(pathGoal_, plan_.goal) > 0.5f || now - pathAt_ > 1.0) {
        world.System<Engine::NavigationSystem>().CalculatePath(sight.hero, plan_.goal, path_);
        pathGoal_ = plan_.goal;
        pathAt_ = now;
    }
    // The first corner of the walk not yet reached (the first one is where it
    // began, behind the hero once it walks); the goal itself past the path's end.
    Engine::Vec3 next = plan_.goal;
    for (std::size_t i = 1; i < path_.corners.size(); ++i)
        if (Flat(path_.corners[i], sight.hero) > 0.5f) {
            next = path_.corners[i];
            break;
        }
    // Stuck against something: walk sideways a moment.
    if (now - progressAt_ > kStuckWindow) {
        if (Flat(progressFrom_, sight.hero) < 0.5f) {
            sidestepUntil_ = now + kSidestep;
            sidestepSign_ = -sidestepSign_;
        }
        progressFrom_ = sight.hero;
        progressAt_ = now;
    }
    Push(world, sight, next, now < sidestepUntil_);
}

void Autopilot::Push(Engine::World& world, const Sight& sight, Engine::Vec3 next, bool sideways) {
    Engine::Camera* camera = Engine::Camera::Main(world);
    if (!camera) return;
    // A step towards it, not the place itself: a place behind the camera projects mirrored.
    Engine::Vec3 toward = next - sight.hero;
    toward.y = 0;
    if (glm::length(toward) < 1e-3f) return;
    const Engine::Vec3 step = sight.hero + glm::normalize(toward);
    const Engine::Vec3 onScreen = camera->WorldToScreenPoint(step) - camera->WorldToScreenPoint(sight.hero);
    Engine::Vec2 direction(onScreen.x, onScreen.y);
    if (glm::length(direction) < 1e-3f) return;
    direction = glm::normalize(direction);
    if (sideways) direction = Engine::Vec2(-direction.y, direction.x) * sidestepSign_;
    const Engine::Vec2 middle = ScreenMiddle(world);
    if (!fingerDown_) {
        Send(TimelineEventType::PointerDown, middle);
        fingerDown_ = true;
    }
    finger_ = middle + direction * kStickReach;
    Send(TimelineEventType::PointerMove, finger_);
}

} // namespace App
