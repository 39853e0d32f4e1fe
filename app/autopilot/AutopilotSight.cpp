/*
 * Turns the running level into a plain Sight that the autopilot can plan from. Look does the full
 * reading: it goes through Glance, which refreshes the kept lists and reads the hero, then walks
 * those lists for groups, bosses, shops and generators. ForEachOpenChest and StandingHitPoints do
 * not refresh the lists, so they work on the fixtures found by the last Glance or Look. They share
 * their filters with Look, so both ways of reading agree on which enemies, sections and chests
 * count.
 */
#include "app/autopilot/AutopilotSight.hpp"

#include "app/level/LevelObjects.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/ui/TextMesh.hpp"
#include "game/combat/BossHealth.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/items/Generator.hpp"
#include "game/items/Inventory.hpp"
#include "game/items/PlayerItemsPoint.hpp"
#include "game/trade/Gate.hpp"
#include "game/trade/ManagerStagesBuilding.hpp"
#include "game/trade/Trader.hpp"
#include "game/treasure/Cash.hpp"
#include "game/treasure/DowerChest.hpp"
#include "game/treasure/GeneratorGold.hpp"

#include <algorithm>
#include <charconv>

namespace App {

namespace {

// Returns a pointer to the string held by the label's own TextMesh, so it must be used at once and
// not kept. It is null when nothing lies at `path` or what lies there has no TextMesh.
const std::string* LabelText(const Engine::GameObject& object, std::string_view path) {
    const Engine::Transform* label = object.GetTransform().Find(path);
    if (!label) return nullptr;
    const auto* mesh = label->GetGameObject().GetComponent<Engine::TextMesh>();
    return mesh ? &mesh->GetText() : nullptr;
}

// Calls visit(object, health) for each enemy of the group that is up.
template <class Visit> void ForEachUp(const Enemy::EnemyData& data, Visit visit) {
    auto up = [&](const Engine::Ref<Engine::GameObject>& member) {
        if (!member || !member->ActiveInHierarchy()) return;
        const auto* health = member->GetComponent<Enemy::EnemyHealth>();
        if (health && health->alive) visit(*member, *health);
    };
    for (const auto& member : data.pool) up(member);
    // The big enemy is held apart from the pool, so it needs its own call; an empty slot is
    // filtered out by the same test as the others.
    up(data.BigEnemy);
}

// Calls visit(component) for each one of `list` that is still there.
template <class T, class Visit> void ForEach(const SightLists::List<T>& list, Visit visit) {
    for (const Engine::Ref<T>& ref : list)
        if (T* component = ref.Get()) visit(component);
}

// The group's data while its manager is there and active.
const Enemy::EnemyData* DataOf(const SightLists::Group& group) {
    const Enemy::EnemyManager* manager = group.manager.Get();
    // The index was noted when the lists were filled, so it is checked against the present size in
    // case the manager holds fewer groups by now.
    if (!manager || !manager->GetGameObject().ActiveInHierarchy() || group.index >= manager->enemies.size())
        return nullptr;
    // Points into the manager's own container, so callers fetch it anew for each reading and do
    // not store it.
    return &manager->enemies[group.index];
}

bool ChestOpen(const DowerChest& chest) {
    return chest.GetGameObject().ActiveInHierarchy() && chest.open && !chest.picked;
}

// Calls visit(boss, section) for each living section of an active boss.
template <class Visit> void ForEachBossSection(const SightLists& lists, Visit visit) {
    ForEach(lists.bosses, [&](BossHealth* boss) {
        if (!boss->GetGameObject().ActiveInHierarchy() || !boss->alive()) return;
        for (const HealthBoss& section : boss->healths)
            if (section.hitPoints > 0) visit(*boss, section);
    });
}

template <class T> void Collect(Engine::World& world, const Engine::Scene& scene, SightLists::List<T>& list) {
    // A refill replaces the old entries; without the clear each fixture would be listed again
    // after every refresh.
    list.clear();
    for (T* component : world.FindComponents<T>(scene)) list.emplace_back(component);
}

void LookAtGroups(const SightLists& lists, Sight& sight) {
    for (const SightLists::Group& kept : lists.groups) {
        const Enemy::EnemyData* data = DataOf(kept);
        // Skipped groups leave no gap, so a position in sight.groups need not match one in
        // lists.groups; the name is what ties them together. A group with no enemy up is still
        // added, since its chest may be waiting.
        if (!data) continue;
        SightGroup group;
        group.name = kept.name;
        ForEachUp(*data, [&](const Engine::GameObject& enemy, const Enemy::EnemyHealth& health) {
            group.enemies.push_back({enemy.GetTransform().Position(), health.typeItems, health.HitPoints()});
        });
        if (const DowerChest* chest = data->chest.Get()) {
            group.chest = chest->GetGameObject().GetTransform().Position();
            group.chestOpen = ChestOpen(*chest);
        }
        sight.groups.push_back(std::move(group));
    }
}

void LookAtShops(const SightLists& lists, const Engine::Scene& scene, Sight& sight) {
    ForEach(lists.gates, [&](Gate* gate) {
        const Engine::GameObject& object = gate->GetGameObject();
        const Engine::Transform* sign = object.GetTransform().Find("Sign");
        const std::string* price = LabelText(object, "Sign/Price");
        sight.shops.push_back({SightShop::Kind::Gate, object.GetName(),
                               object.GetTransform().Position() + Engine::Vec3(0, 0, -2),
                               price ? LeadingNumber(*price) : 0, sign && sign->GetGameObject().ActiveSelf(), 0});
    });
    ForEach(lists.mines, [&](GeneratorGold* mine) {
        const Engine::GameObject& object = mine->GetGameObject();
        const std::string* stock = LabelText(object, "Sign/Stock");
        // The slash tells the two label forms apart: "12/30" gives a bought mine with stock 12 and
        // price 0, while "1000" gives one on offer at price 1000.
        const bool bought = stock && stock->find('/') != std::string::npos;
        SightShop shop{SightShop::Kind::Mine,
                       object.GetName(),
                       object.GetTransform().Position() + Engine::Vec3(0, 0, -1.8f),
                       0,
                       !bought,
                       0};
        // The conditional picks the field to write, so the number lands in either stock or price
        // and the other stays 0.
        if (stock) (bought ? shop.stock : shop.price) = LeadingNumber(*stock);
        sight.shops.push_back(shop);
    });
    // The build and hire pads; the smith's traders sell through its panel.
    ForEach(lists.traders, [&](Trade::Trader* trader) {
        const Engine::GameObject& object = trader->GetGameObject();
        if (!object.ActiveInHierarchy()) return;
        const bool exhausted = trader->IsExhausted();
        // The current section is asked for only while the trader has something left; an exhausted
        // one counts as price 0 and not on offer.
        const int price = exhausted ? 0 : trader->GetCurentTradeSection().Price;
        if (object.Path().starts_with(LevelObjects::PathOf("Smith"))) {
            SightShop* smith = nullptr;
            // All the smith's traders fold into one shop entry. It is searched for each time
            // because a pointer kept from an earlier trader could dangle once push_back moves the
            // vector.
            for (SightShop& shop : sight.shops)
                if (shop.kind == SightShop::Kind::Smith) smith = &shop;
            if (!smith) {
                const Engine::GameObject* entry = LevelObjects::Find(scene, "SmithShop");
                sight.shops.push_back({SightShop::Kind::Smith, "Smith",
                                       entry ? entry->GetTransform().Position() : object.GetTransform().Position(), 0,
                                       false, 0});
                smith = &sight.shops.back();
            }
            // Keeps the cheapest offer. With traders at 300, exhausted and 120, the price goes to
            // 300, stays, then drops to 120. The onOffer test lets the first offer in, as no
            // positive price is below the initial 0.
            if (!exhausted && (!smith->onOffer || price < smith->price)) {
                smith->price = price;
                smith->onOffer = true;
            }
            return;
        }
        // A trader under a ManagerStagesBuilding, at whatever depth the parent search finds it, is
        // a building site; the rest are plain pads.
        const bool builds = object.GetComponentInParent<Game::BuildingSystem::ManagerStagesBuilding>() != nullptr;
        sight.shops.push_back({builds ? SightShop::Kind::Build : SightShop::Kind::Pad, object.GetName(),
                               object.GetTransform().Position(), price, !exhausted, 0});
    });
}

void LookAtHero(Engine::World& world, const Engine::GameObject& hero, Sight& sight) {
    sight.hero = hero.GetTransform().Position();
    // Glance passes in the same Sight again and again, and the loops below add to these counts, so
    // without the reset they would grow with every frame.
    sight.cash = 0;
    sight.chestsCarried = sight.freeChestSlots = 0;
    std::fill(std::begin(sight.carried), std::end(sight.carried), 0);
    if (auto* cash = world.System<Engine::AssetStore>().Find<Cash>("Cash")) sight.cash = cash->amount();
    if (const auto* inventory = hero.GetComponent<Items::Inventory>())
        for (const Items::ArrowData& item : inventory->Items) {
            const int kind = static_cast<int>(item.typeItems);
            // The range test keeps an unexpected kind from writing outside `carried`. Chests are
            // left out here because they are counted by slot below.
            if (kind >= 0 && kind < kKinds && item.typeItems != Items::TypeItems::Chest)
                sight.carried[kind] += item.amount;
        }
    if (const auto* points = hero.GetComponent<Items::PlayerItemsPoint>())
        for (const Items::PointData& point : points->points)
            if (point.typeItems == Items::TypeItems::Chest)
                (point.busy ? sight.chestsCarried : sight.freeChestSlots) += 1;
}

} // namespace

// from_chars stops at the first character that is not part of the number, so "12/30" gives 12. It
// skips no leading spaces, and it leaves the value at 0 when no digits come first or the number
// does not fit an int.
int LeadingNumber(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool SightLists::Refresh(Engine::World& world) {
    const Engine::Scene* scene = world.ActiveScene();
    if (!scene) return false;
    // A fixture destroyed since shows as an empty Ref; one added counts among the additions.
    if (scene != scene_ || world.ComponentAdditions() != additions_ || !hero) {
        // A missing hero also leads here, so until one appears each call searches the scene again.
        scene_ = scene;
        additions_ = world.ComponentAdditions();
        Collect(world, *scene, enemyManagers);
        groups.clear();
        ForEach(enemyManagers, [&](Enemy::EnemyManager* manager) {
            // The name joins the manager's path and the index. Look copies it into the Sight, and
            // StandingHitPoints later finds the group by comparing it, so both must use this same
            // string.
            for (std::size_t i = 0; i < manager->enemies.size(); ++i)
                groups.push_back({manager, i, manager->GetGameObject().Path() + " group " + std::to_string(i)});
        });
        Collect(world, *scene, bosses);
        Collect(world, *scene, gates);
        Collect(world, *scene, mines);
        Collect(world, *scene, traders);
        Collect(world, *scene, generators);
        hero = LevelObjects::Find(*scene, "Hero");
        dropZone = LevelObjects::Find(*scene, "DropZone");
        smithPanel = LevelObjects::Find(*scene, "SmithPanel");
        advertPanel = LevelObjects::Find(*scene, "AdvertPanel");
    }
    // Only the hero is required; a missing drop zone or panel leaves an empty Ref that the readers
    // test for.
    return static_cast<bool>(hero);
}

bool Glance(Engine::World& world, SightLists& lists, Sight& sight) {
    // The refresh must come first, since the next line dereferences the hero it finds. On failure
    // `sight` is left as it was; on success its groups, shops and bosses still date from the last
    // Look.
    if (!lists.Refresh(world)) return false;
    LookAtHero(world, *lists.hero, sight);
    sight.smithPanelOpen = lists.smithPanel && lists.smithPanel->ActiveInHierarchy();
    sight.advertPanelOpen = lists.advertPanel && lists.advertPanel->ActiveInHierarchy();
    return true;
}

std::optional<Sight> Look(Engine::World& world, SightLists& lists) {
    Sight sight;
    if (!Glance(world, lists, sight)) return std::nullopt;
    // Without a drop zone the base stays at the origin.
    if (const Engine::GameObject* base = lists.dropZone.Get()) sight.base = base->GetTransform().Position();
    LookAtGroups(lists, sight);
    ForEachBossSection(lists, [&](const BossHealth& boss, const HealthBoss& section) {
        sight.bossSections.push_back(
            {boss.GetGameObject().GetTransform().Position(), section.typeItems, section.hitPoints});
    });
    // The active scene can be dereferenced here because Glance succeeds only when there is one.
    LookAtShops(lists, *world.ActiveScene(), sight);
    ForEach(lists.generators, [&](Items::Generator* generator) {
        if (generator->GetGameObject().ActiveInHierarchy())
            sight.generators.emplace_back(generator->typeItems, generator->GetGameObject().GetTransform().Position());
    });
    return sight;
}

void ForEachOpenChest(const SightLists& lists, const std::function<void(const std::string&)>& open) {
    for (const SightLists::Group& group : lists.groups) {
        const Enemy::EnemyData* data = DataOf(group);
        const DowerChest* chest = data ? data->chest.Get() : nullptr;
        if (chest && ChestOpen(*chest)) open(group.name);
    }
}

long long StandingHitPoints(const SightLists& lists, std::string_view group, Engine::Vec3 boss) {
    long long standing = 0;
    for (const SightLists::Group& kept : lists.groups) {
        // An unknown name simply adds nothing, so a boss fight can be measured with a name that
        // matches no group.
        const Enemy::EnemyData* data = kept.name == group ? DataOf(kept) : nullptr;
        if (data)
            ForEachUp(*data, [&](const Engine::GameObject&, const Enemy::EnemyHealth& health) {
                standing += health.HitPoints();
            });
    }
    ForEachBossSection(lists, [&](const BossHealth& at, const HealthBoss& section) {
        // A Sight holds no reference to the boss, only its place, so the boss is recognised by
        // position, ignoring height. Enemies with 30 and 20 points plus one section of 100 at that
        // place make 150.
        if (Flat(at.GetGameObject().GetTransform().Position(), boss) < 0.1f) standing += section.hitPoints;
    });
    return standing;
}

const char* KindName(Items::TypeItems kind) {
    switch (kind) {
    case Items::TypeItems::Arrow: return "arrows";
    case Items::TypeItems::Sword: return "swords";
    case Items::TypeItems::Chest: return "chests";
    default: return "stars or axes";
    }
}

} // namespace App
