#pragma once
// The shipped level's well-known objects by name: the hero, the pads and
// their panels' buttons, the drop zone, the generators, the enemy groups and
// their chests, the gates and their guards, the mines. The tests, the
// autopilot and the browser page's probe (window.gameObject) ask here instead
// of spelling object paths or places, so that a change of the level's layout
// is made in one place.
#include <span>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class Scene;
class World;
} // namespace Engine

namespace App::LevelObjects {

struct Entry {
    std::string_view name;
    std::string_view path; // in the level scene
};

// One enemy group of the level, in the order a player meets them.
struct EnemyGroup {
    std::string_view name;    // e.g. "Forest0"
    std::string_view manager; // the well-known name of its enemy manager
    int index;                // its place in that manager's groups
    std::string_view chest;   // the well-known name of its chest
    std::string_view gate;    // the gate that must be open to reach it; empty in the forest
};

// One line of the smith's panel: the line, its offer (hidden once sold out),
// the offer's price label and its buy button, by their well-known names.
struct SmithLine {
    std::string_view line;
    std::string_view offer;
    std::string_view price;
    std::string_view buy;
};

// Every well-known object.
std::span<const Entry> All();
// Every enemy group of the level.
std::span<const EnemyGroup> EnemyGroups();
// The smith's panel's lines, top to bottom.
std::span<const SmithLine> SmithLines();

// The path of a well-known object; throws std::out_of_range naming an unknown name.
std::string_view PathOf(std::string_view name);
// The path of a part within a well-known object ("Badge" of a smith's line, the
// same in every line); the object's own path for an empty part.
std::string PathOf(std::string_view name, std::string_view part);
// The object (or its part) in the scene, or nullptr when the scene has none there.
Engine::GameObject* Find(const Engine::Scene& scene, std::string_view name, std::string_view part = {});
// The object (or its part) in the world's active scene, or nullptr when there is none (or no scene).
Engine::GameObject* Find(const Engine::World& world, std::string_view name, std::string_view part = {});
// As Find; throws std::runtime_error naming the object and its path when the scene lacks it.
Engine::GameObject& Get(const Engine::World& world, std::string_view name, std::string_view part = {});

} // namespace App::LevelObjects
