/*
 * Gives the level's well-known objects short fixed names and turns each name into the object's
 * place in the scene tree. A lookup goes from name to path through PathOf, then from path to
 * object through the world's active scene; Find and Get both take that route. Nothing found is
 * kept, so every call searches the scene as it stands at that moment. An unknown name throws,
 * while an object absent from the scene is null from Find and an exception from Get.
 */
#include "app/LevelObjects.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"

#include <array>
#include <stdexcept>
#include <string>

namespace App::LevelObjects {

namespace {

// Names must be unique, since PathOf stops at the first match. A path spells out every parent, so
// moving or renaming an object means changing its children's entries too: Gate1 also appears in
// the path of Gate1Door.
constexpr std::array kEntries = std::to_array<Entry>({
    {"Hero", "Hero"},
    {"HeroBack", "Hero/Back"},
    {"Camera", "Main Camera"},
    {"TutorialPointer", "Hero/TutorialPointer"},
    {"TutorialMarker", "TutorialMarker"},
    {"LevelManager", "GameManager"},
    {"DropZone", "DropZone"},
    {"Smith", "Camp/Smith"},
    {"SmithShop", "Camp/Smith/Shop"},
    {"SmithSpot", "Camp/Smith/TutorialPoint"},
    {"SmithPanel", "UI/SmithPanel"},
    {"SmithClose", "UI/SmithPanel/Close"},
    {"SmithBuyHeroSpeed", "UI/SmithPanel/HeroLine/Offer/Buy"},
    {"SmithBuyMercenaryStrength", "UI/SmithPanel/MercenaryLine/Offer/Buy"},
    {"SmithBuyChestCarrying", "UI/SmithPanel/ChestLine/Offer/Buy"},
    {"SmithHeroSpeedPrice", "UI/SmithPanel/HeroLine/Offer/Price"},
    {"SmithMercenaryStrengthPrice", "UI/SmithPanel/MercenaryLine/Offer/Price"},
    {"SmithChestCarryingPrice", "UI/SmithPanel/ChestLine/Offer/Price"},
    {"HirePad", "HirePad"},
    {"MercenaryTent", "MercenaryTent"},
    {"Building", "Building"},
    {"BuildPad", "Building/BuildPad"},
    {"Barrier", "Forest/Barrier"},
    {"ArrowGenerator", "Generators/ArrowGenerator"},
    {"SwordGenerator", "Generators/SwordGenerator"},
    {"StarSmallGenerator", "Generators/StarSmallGenerator"},
    {"BigAxeGenerator", "Generators/BigAxeGenerator"},
    {"ArrowGeneratorRing", "Generators/ArrowGenerator/RingCanvas/Ring"},
    {"SwordGeneratorRing", "Generators/SwordGenerator/RingCanvas/Ring"},
    {"StarSmallGeneratorRing", "Generators/StarSmallGenerator/RingCanvas/Ring"},
    {"BigAxeGeneratorRing", "Generators/BigAxeGenerator/RingCanvas/Ring"},
    {"ForestEnemies", "Forest/EnemyManager"},
    {"RavineEnemies", "Ravine/EnemyManager"},
    {"HighlandEnemies", "Highlands/EnemyManager"},
    {"Forest0Chest", "Forest/Group0/Chest"},
    {"Forest1Chest", "Forest/Group1/Chest"},
    {"RavineChest", "Ravine/Group/Chest"},
    {"HighlandChest", "Highlands/Group/Chest"},
    {"Gate1", "Gate1"},
    {"Gate1Door", "Gate1/Door"},
    {"Gate2", "Gate2"},
    {"Gate2Door", "Gate2/Door"},
    {"GuardBoss1", "Bosses/GuardBoss1"},
    {"GuardBoss2", "Bosses/GuardBoss2"},
    {"BossManager", "BossManager"},
    {"GoldMine1", "GoldMine1"},
    {"GoldMine2", "Ravine/GoldMine2"},
    {"AdvertChest", "AdvertChest/Chest"},
    {"AdvertPanel", "UI/AdvertPanel"},
    {"AdvertWatch", "UI/AdvertPanel/Watch"},
    {"AdvertClose", "UI/AdvertPanel/Close"},
    {"CashCounter", "UI/CashCounter"},
    {"Joystick", "UI/Joystick"},
    {"PauseMenu", "PauseMenu"},
    {"PauseButton", "PauseMenu/PauseButton"},
    {"PausePanel", "PauseMenu/Panel"},
    {"PauseBox", "PauseMenu/Panel/Box"},
    {"PauseResume", "PauseMenu/Panel/Box/Settings/Resume"},
    {"PauseSound", "PauseMenu/Panel/Box/Settings/Sound"},
    {"PauseMusic", "PauseMenu/Panel/Box/Settings/Music"},
    {"PauseVibration", "PauseMenu/Panel/Box/Settings/Vibration"},
    {"PauseHowToPlay", "PauseMenu/Panel/Box/Settings/HowToPlay"},
    {"HowToPlayPage", "PauseMenu/Panel/Box/HowToPlay"},
    {"HowToPlayBack", "PauseMenu/Panel/Box/HowToPlay/Back"},
});

// The manager and chest columns hold names from kEntries, not paths, so they still go through
// PathOf. The first column is a label of its own that PathOf would not know. The two forest groups
// share one manager and are told apart by the index, 0 and 1.
constexpr std::array kEnemyGroups = std::to_array<EnemyGroup>({
    {"Forest0", "ForestEnemies", 0, "Forest0Chest", ""},
    {"Forest1", "ForestEnemies", 1, "Forest1Chest", ""},
    {"Ravine", "RavineEnemies", 0, "RavineChest", "Gate1"},
    {"Highlands", "HighlandEnemies", 0, "HighlandChest", "Gate2"},
});

} // namespace

std::span<const Entry> All() { return kEntries; }

std::span<const EnemyGroup> EnemyGroups() { return kEnemyGroups; }

// Exact, case-sensitive match: BuildPad gives Building/BuildPad. The view returned points into the
// static table and stays valid for the whole run.
std::string_view PathOf(std::string_view name) {
    for (const Entry& entry : kEntries)
        if (entry.name == name) return entry.path;
    throw std::out_of_range("the level has no well-known object called " + std::string(name));
}

Engine::GameObject* Find(const Engine::World& world, std::string_view name) {
    // Resolved before the scene is looked at, so a misspelt name throws even while no scene is
    // active.
    const std::string_view path = PathOf(name);
    const Engine::Scene* scene = world.ActiveScene();
    return scene ? scene->Find(path) : nullptr;
}

// For callers that cannot go on without the object. A missing scene is reported the same way as a
// missing object. The second PathOf cannot throw, because Find has already resolved the name.
Engine::GameObject& Get(const Engine::World& world, std::string_view name) {
    if (Engine::GameObject* object = Find(world, name)) return *object;
    throw std::runtime_error("the level has no " + std::string(name) + " at " + std::string(PathOf(name)));
}

} // namespace App::LevelObjects
