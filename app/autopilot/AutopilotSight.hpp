#pragma once
// What the autopilot sees of the level, read afresh every time it decides, the
// way a player reads the screen: where the hero stands and what it carries,
// the cash, the enemies up in each group with the kind that hurts them, the
// open chests, the bosses' sections, and every place that sells something
// with its price. Between decisions it only glances at what steering and the
// panels need. Reading only: nothing here changes the game.
#include "engine/core/World.hpp"
#include "game/items/TypeItems.hpp"

#include <cstdint>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BossHealth;
class Gate;
class GeneratorGold;
namespace Enemy {
class EnemyManager;
}
namespace Items {
class Generator;
}
namespace Trade {
class Trader;
}

namespace App {

struct SightTarget {
    Engine::Vec3 position{0};
    Items::TypeItems kind = Items::TypeItems::Arrow;
    int hitPoints = 0;
};

struct SightGroup {
    std::string name;
    std::vector<SightTarget> enemies; // up and attackable
    Engine::Vec3 chest{0};
    bool chestOpen = false; // waiting to be picked up
};

struct SightShop {
    enum class Kind { Gate, Mine, Build, Pad, Smith }; // Pad: the hire pad and any other
    Kind kind = Kind::Pad;
    std::string name;
    Engine::Vec3 entry{0}; // where the hero walks to buy
    int price = 0;
    bool onOffer = false; // something is left to buy here
    int stock = 0;        // a bought mine's coins waiting
};

inline constexpr int kKinds = 5; // every Items::TypeItems

struct Sight {
    Engine::Vec3 hero{0};
    int cash = 0;
    int chestsCarried = 0;
    int freeChestSlots = 0;
    int carried[kKinds] = {}; // weapons on the pile, by kind (the chest's slot stays 0)
    Engine::Vec3 base{0};
    std::vector<SightGroup> groups;
    std::vector<SightTarget> bossSections; // every living section, at its boss
    std::vector<SightShop> shops;
    std::vector<std::pair<Items::TypeItems, Engine::Vec3>> generators;
    bool smithPanelOpen = false;
    bool advertPanelOpen = false;

    int Carried(Items::TypeItems kind) const { return carried[static_cast<int>(kind)]; }
};

// The level's fixtures that a look reads (enemy groups, guard bosses, gates,
// mines, traders, generators, the hero, the drop zone and the panels), found
// in the scene once and again only when the scene changed or components were
// added since: a look then costs what it reads, not a walk of the whole scene.
class SightLists {
public:
    // Finds the fixtures again when the world changed since the last call;
    // false while the active scene has no hero.
    bool Refresh(Engine::World& world);

    template <class T> using List = std::vector<Engine::Ref<T>>;
    List<Enemy::EnemyManager> enemyManagers;
    List<BossHealth> bosses;
    List<Gate> gates;
    List<GeneratorGold> mines;
    List<Trade::Trader> traders;
    List<Items::Generator> generators;
    Engine::Ref<Engine::GameObject> hero, dropZone, smithPanel, advertPanel;
    // Every group of the enemy managers, by manager and index, with the name the log gives it.
    struct Group {
        Engine::Ref<Enemy::EnemyManager> manager;
        std::size_t index = 0;
        std::string name;
    };
    std::vector<Group> groups;

private:
    const Engine::Scene* scene_ = nullptr;
    std::uint64_t additions_ = 0;
};

// Reads the level; nullopt while it has no hero (between scenes).
std::optional<Sight> Look(Engine::World& world, SightLists& lists);
// Reads again only the hero's place, what it carries, the cash and whether a
// panel is open (what steering and the panels need between decisions); false
// while the level has no hero.
bool Glance(Engine::World& world, SightLists& lists, Sight& sight);

// Between decisions, from the kept lists only: calls open(name) for each group
// whose chest waits to be picked up, as a look would show it.
void ForEachOpenChest(const SightLists& lists, const std::function<void(const std::string&)>& open);
// The hit points standing in the group called `group` plus those of the boss
// sections at `boss` (within 0.1 on the ground), as a look would count them.
long long StandingHitPoints(const SightLists& lists, std::string_view group, Engine::Vec3 boss);

// The distance between two places on the ground.
inline float Flat(Engine::Vec3 a, Engine::Vec3 b) { return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z)); }

const char* KindName(Items::TypeItems kind);

// The number a price or stock label starts with ("1000", "12/30"); 0 when none.
int LeadingNumber(std::string_view text);

} // namespace App
