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

const std::string* LabelText(const Engine::GameObject& object, std::string_view path) {
    const Engine::Transform* label = object.GetTransform().Find(path);
    if (!label) return nullptr;
    const auto* mesh = label->GetGameObject().GetComponent<Engine::TextMesh>();
    return mesh ? &mesh->GetText() : nullptr;
}

bool Up(const Engine::GameObject& enemy) {
    const auto* health = enemy.GetComponent<Enemy::EnemyHealth>();
    return enemy.ActiveInHierarchy() && health && health->alive;
}

void AddEnemy(const Engine::GameObject& enemy, SightGroup& group) {
    if (!Up(enemy)) return;
    const auto& health = *enemy.GetComponent<Enemy::EnemyHealth>();
    group.enemies.push_back({enemy.GetTransform().Position(), health.typeItems, health.HitPoints()});
}

// Calls visit(component) for each one of `list` that is still there.
template <class T, class Visit> void ForEach(const SightLists::List<T>& list, Visit visit) {
    for (const Engine::Ref<T>& ref : list)
        if (T* component = ref.Get()) visit(component);
}

template <class T> void Collect(Engine::World& world, const Engine::Scene& scene, SightLists::List<T>& list) {
    list.clear();
    for (T* component : world.FindComponents<T>(scene)) list.emplace_back(component);
}

void LookAtGroups(const SightLists& lists, Sight& sight) {
    ForEach(lists.enemyManagers, [&](Enemy::EnemyManager* manager) {
        if (!manager->GetGameObject().ActiveInHierarchy()) return;
        for (std::size_t i = 0; i < manager->enemies.size(); ++i) {
            const Enemy::EnemyData& data = manager->enemies[i];
            SightGroup group;
            group.name = manager->GetGameObject().Path() + " group " + std::to_string(i);
            for (const auto& member : data.pool)
                if (member) AddEnemy(*member, group);
            if (data.BigEnemy) AddEnemy(*data.BigEnemy, group);
            if (const DowerChest* chest = data.chest.Get()) {
                group.chest = chest->GetGameObject().GetTransform().Position();
                group.chestOpen = chest->GetGameObject().ActiveInHierarchy() && chest->open && !chest->picked;
            }
            sight.groups.push_back(std::move(group));
        }
    });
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
        const bool bought = stock && stock->find('/') != std::string::npos;
        SightShop shop{SightShop::Kind::Mine,
                       object.GetName(),
                       object.GetTransform().Position() + Engine::Vec3(0, 0, -1.8f),
                       0,
                       !bought,
                       0};
        if (stock) (bought ? shop.stock : shop.price) = LeadingNumber(*stock);
        sight.shops.push_back(shop);
    });
    // The build and hire pads; the smith's traders sell through its panel.
    ForEach(lists.traders, [&](Trade::Trader* trader) {
        const Engine::GameObject& object = trader->GetGameObject();
        if (!object.ActiveInHierarchy()) return;
        const bool exhausted = trader->IsExhausted();
        const int price = exhausted ? 0 : trader->GetCurentTradeSection().Price;
        if (object.Path().starts_with(LevelObjects::PathOf("Smith"))) {
            SightShop* smith = nullptr;
            for (SightShop& shop : sight.shops)
                if (shop.kind == SightShop::Kind::Smith) smith = &shop;
            if (!smith) {
                const Engine::GameObject* entry = LevelObjects::Find(scene, "SmithShop");
                sight.shops.push_back({SightShop::Kind::Smith, "Smith",
                                       entry ? entry->GetTransform().Position() : object.GetTransform().Position(), 0,
                                       false, 0});
                smith = &sight.shops.back();
            }
            if (!exhausted && (!smith->onOffer || price < smith->price)) {
                smith->price = price;
                smith->onOffer = true;
            }
            return;
        }
        const bool builds = object.GetComponentInParent<Game::BuildingSystem::ManagerStagesBuilding>() != nullptr;
        sight.shops.push_back({builds ? SightShop::Kind::Build : SightShop::Kind::Pad, object.GetName(),
                               object.GetTransform().Position(), price, !exhausted, 0});
    });
}

void LookAtHero(Engine::World& world, const Engine::GameObject& hero, Sight& sight) {
    sight.hero = hero.GetTransform().Position();
    sight.cash = 0;
    sight.chestsCarried = sight.freeChestSlots = 0;
    std::fill(std::begin(sight.carried), std::end(sight.carried), 0);
    if (auto* cash = world.System<Engine::AssetStore>().Find<Cash>("Cash")) sight.cash = cash->amount();
    if (const auto* inventory = hero.GetComponent<Items::Inventory>())
        for (const Items::ArrowData& item : inventory->Items) {
            const int kind = static_cast<int>(item.typeItems);
            if (kind >= 0 && kind < kKinds && item.typeItems != Items::TypeItems::Chest)
                sight.carried[kind] += item.amount;
        }
    if (const auto* points = hero.GetComponent<Items::PlayerItemsPoint>())
        for (const Items::PointData& point : points->points)
            if (point.typeItems == Items::TypeItems::Chest)
                (point.busy ? sight.chestsCarried : sight.freeChestSlots) += 1;
}

} // namespace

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
        scene_ = scene;
        additions_ = world.ComponentAdditions();
        Collect(world, *scene, enemyManagers);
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
    return static_cast<bool>(hero);
}

bool Glance(Engine::World& world, SightLists& lists, Sight& sight) {
    if (!lists.Refresh(world)) return false;
    LookAtHero(world, *lists.hero, sight);
    sight.smithPanelOpen = lists.smithPanel && lists.smithPanel->ActiveInHierarchy();
    sight.advertPanelOpen = lists.advertPanel && lists.advertPanel->ActiveInHierarchy();
    return true;
}

std::optional<Sight> Look(Engine::World& world, SightLists& lists) {
    Sight sight;
    if (!Glance(world, lists, sight)) return std::nullopt;
    if (const Engine::GameObject* base = lists.dropZone.Get()) sight.base = base->GetTransform().Position();
    LookAtGroups(lists, sight);
    ForEach(lists.bosses, [&](BossHealth* boss) {
        if (!boss->GetGameObject().ActiveInHierarchy() || !boss->alive()) return;
        for (const HealthBoss& section : boss->healths)
            if (section.hitPoints > 0)
                sight.bossSections.push_back(
                    {boss->GetGameObject().GetTransform().Position(), section.typeItems, section.hitPoints});
    });
    LookAtShops(lists, *world.ActiveScene(), sight);
    ForEach(lists.generators, [&](Items::Generator* generator) {
        if (generator->GetGameObject().ActiveInHierarchy())
            sight.generators.emplace_back(generator->typeItems, generator->GetGameObject().GetTransform().Position());
    });
    return sight;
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
