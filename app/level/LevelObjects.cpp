/*
 * Maps fixed names to paths in the level scene and finds the objects there. A lookup goes from
 * name to path through PathOf, then to the scene's own Find; Get does the same but throws where
 * Find returns null. Two kinds of miss stay apart: a name the table lacks raises
 * std::out_of_range, while a known name with no object in the scene gives null or
 * std::runtime_error. The tables are constants, so the spans and views handed out stay valid for
 * the whole run.
 */
#include "app/level/LevelObjects.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"

#include <array>
#include <stdexcept>
#include <string>

namespace App::LevelObjects {

namespace {

// Each path is spelled in full from the scene's root, so moving or renaming a parent means
// changing every row beneath it: a new name for UI/SmithPanel touches its lines, offers, prices
// and buttons too. Names must be unique, because PathOf stops at the first match. A wrong path
// compiles and shows only when the object is looked up.
constexpr std::array kEntries = std::to_array<Entry>({
    {"Hero", "Hero"},
    {"HeroBack", "Hero/Back"},
    {"HeroBody", "Hero/Body"},
    {"HeroChestPoint", "Hero/ChestPoint"},
    {"Camera", "Main Camera"},
    {"CoinPoint", "Main Camera/CoinPoint"},
    {"TutorialPointer", "Hero/TutorialPointer"},
    {"TutorialMarker", "TutorialMarker"},
    {"LevelManager", "GameManager"},
    {"HeroSpawnPoint", "GameManager/SpawnPoint1"},
    {"Sun", "Sun"},
    {"Ground", "Ground"},
    {"CloudManager", "CloudManager"},
    {"Tent1", "Camp/Tent1"},
    {"Tent2", "Camp/Tent2"},
    {"Tent3", "Camp/Tent3"},
    {"DropZone", "DropZone"},
    {"Smith", "Camp/Smith"},
    {"SmithRoof", "Camp/Smith/Roof"},
    {"SmithShop", "Camp/Smith/Shop"},
    {"SmithSpot", "Camp/Smith/TutorialPoint"},
    {"SmithPanel", "UI/SmithPanel"},
    {"SmithClose", "UI/SmithPanel/Close"},
    {"SmithHeroSpeedLine", "UI/SmithPanel/HeroLine"},
    {"SmithMercenaryStrengthLine", "UI/SmithPanel/MercenaryLine"},
    {"SmithChestCarryingLine", "UI/SmithPanel/ChestLine"},
    {"SmithHeroSpeedOffer", "UI/SmithPanel/HeroLine/Offer"},
    {"SmithMercenaryStrengthOffer", "UI/SmithPanel/MercenaryLine/Offer"},
    {"SmithChestCarryingOffer", "UI/SmithPanel/ChestLine/Offer"},
    {"SmithBuyHeroSpeed", "UI/SmithPanel/HeroLine/Offer/Buy"},
    {"SmithBuyMercenaryStrength", "UI/SmithPanel/MercenaryLine/Offer/Buy"},
    {"SmithBuyChestCarrying", "UI/SmithPanel/ChestLine/Offer/Buy"},
    {"SmithHeroSpeedPrice", "UI/SmithPanel/HeroLine/Offer/Price"},
    {"SmithMercenaryStrengthPrice", "UI/SmithPanel/MercenaryLine/Offer/Price"},
    {"SmithChestCarryingPrice", "UI/SmithPanel/ChestLine/Offer/Price"},
    {"HirePad", "HirePad"},
    {"HirePadPrice", "HirePad/Sign/Board/Price"},
    {"MercenaryManager", "MercenaryManager"},
    {"MercenaryTemplate", "MercenaryManager/MercenaryTemplate"},
    {"MercenaryTent", "MercenaryTent"},
    {"Building", "Building"},
    {"BuildPad", "Building/BuildPad"},
    {"BuildPadSign", "Building/BuildPad/Sign"},
    {"WatchtowerFoundation", "Building/Foundation"},
    {"WatchtowerFrame", "Building/Frame"},
    {"Watchtower", "Building/Watchtower"},
    {"Barrier", "Forest/Barrier"},
    {"ArrowGenerator", "Generators/ArrowGenerator"},
    {"SwordGenerator", "Generators/SwordGenerator"},
    {"StarSmallGenerator", "Generators/StarSmallGenerator"},
    {"BigAxeGenerator", "Generators/BigAxeGenerator"},
    {"StarSmallGeneratorHub", "Generators/StarSmallGenerator/Emblem/Model/Hub"},
    {"SwordGeneratorBlade", "Generators/SwordGenerator/Emblem/Model/Blade"},
    {"ArrowGeneratorRing", "Generators/ArrowGenerator/RingCanvas/Ring"},
    {"SwordGeneratorRing", "Generators/SwordGenerator/RingCanvas/Ring"},
    {"StarSmallGeneratorRing", "Generators/StarSmallGenerator/RingCanvas/Ring"},
    {"BigAxeGeneratorRing", "Generators/BigAxeGenerator/RingCanvas/Ring"},
    {"ForestEnemies", "Forest/EnemyManager"},
    {"RavineEnemies", "Ravine/EnemyManager"},
    {"HighlandEnemies", "Highlands/EnemyManager"},
    {"Forest0Chest", "Forest/Group0/Chest"},
    {"Forest0BigEnemy", "Forest/Group0/BigEnemy"},
    {"Forest0SpawnPoint0", "Forest/Group0/SpawnPoint (0)"},
    {"Forest0SpawnPoint2", "Forest/Group0/SpawnPoint (2)"},
    {"Forest1Chest", "Forest/Group1/Chest"},
    {"RavineChest", "Ravine/Group/Chest"},
    {"HighlandChest", "Highlands/Group/Chest"},
    {"Gate1", "Gate1"},
    {"Gate1Door", "Gate1/Door"},
    {"Gate1Sign", "Gate1/Sign"},
    {"Gate1Price", "Gate1/Sign/Price"},
    {"Gate1HingeWest", "Gate1/HingeWest"},
    {"Gate1PostWest", "Gate1/PostWest"},
    {"Gate1Lintel", "Gate1/Overhead/Lintel"},
    {"Gate2", "Gate2"},
    {"Gate2Door", "Gate2/Door"},
    {"Gate2Sign", "Gate2/Sign"},
    {"Gate2Price", "Gate2/Sign/Price"},
    {"GuardBoss1", "Bosses/GuardBoss1"},
    {"GuardBoss2", "Bosses/GuardBoss2"},
    {"BossManager", "BossManager"},
    {"GoldMine1", "GoldMine1"},
    {"GoldMine1Miner", "GoldMine1/Miner"},
    {"GoldMine1Stock", "GoldMine1/Sign/Stock"},
    {"GoldMine2", "Ravine/GoldMine2"},
    {"AdvertChest", "AdvertChest/Chest"},
    {"AdvertPanel", "UI/AdvertPanel"},
    {"AdvertWatch", "UI/AdvertPanel/Watch"},
    {"AdvertClose", "UI/AdvertPanel/Close"},
    {"AdvertCountdown", "UI/AdvertPanel/Countdown"},
    {"CashCounter", "UI/CashCounter"},
    {"CashAmount", "UI/CashCounter/Amount"},
    {"CashCoin", "UI/CashCounter/Coin"},
    {"CashGains", "UI/CashCounter/Gains"},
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

// The strings are names from kEntries, not paths, so each must have a row there; a misspelled one
// throws from PathOf when it is used. In the scene the price and the button sit beneath their
// offer, and the offer beneath its line.
constexpr std::array kSmithLines = std::to_array<SmithLine>({
    {"SmithHeroSpeedLine", "SmithHeroSpeedOffer", "SmithHeroSpeedPrice", "SmithBuyHeroSpeed"},
    {"SmithMercenaryStrengthLine", "SmithMercenaryStrengthOffer", "SmithMercenaryStrengthPrice",
     "SmithBuyMercenaryStrength"},
    {"SmithChestCarryingLine", "SmithChestCarryingOffer", "SmithChestCarryingPrice", "SmithBuyChestCarrying"},
});

// The two forest groups share one manager and differ by index; the others have a manager each and
// use index 0. Manager, chest and gate are names from kEntries, but the group's own name is not,
// so PathOf("Ravine") throws. Test the gate for empty before looking it up, since an empty name
// throws as well.
constexpr std::array kEnemyGroups = std::to_array<EnemyGroup>({
    {"Forest0", "ForestEnemies", 0, "Forest0Chest", ""},
    {"Forest1", "ForestEnemies", 1, "Forest1Chest", ""},
    {"Ravine", "RavineEnemies", 0, "RavineChest", "Gate1"},
    {"Highlands", "HighlandEnemies", 0, "HighlandChest", "Gate2"},
});

} // namespace

std::span<const Entry> All() { return kEntries; }

std::span<const EnemyGroup> EnemyGroups() { return kEnemyGroups; }

std::span<const SmithLine> SmithLines() { return kSmithLines; }

// Matches the whole name, case included: "Tent2" gives "Camp/Tent2". The result is a view of the
// table's own text, so nothing is allocated.
std::string_view PathOf(std::string_view name) {
    for (const Entry& entry : kEntries)
        if (entry.name == name) return entry.path;
    // GameObjectProbe catches exactly this type and passes the text to the page, so another
    // exception type would escape it.
    throw std::out_of_range("the level has no well-known object called " + std::string(name));
}

// For example, "SmithHeroSpeedLine" with "Badge" gives "UI/SmithPanel/HeroLine/Badge". The part is
// appended unchecked, so it may hold slashes of its own, and a wrong one shows only as an object
// not found.
std::string PathOf(std::string_view name, std::string_view part) {
    std::string path(PathOf(name));
    if (!part.empty()) path.append("/").append(part);
    return path;
}

// Null means only that the scene has nothing at that path; an unknown name still throws, from
// PathOf. The joined path is a temporary that lasts until the scene's search returns.
Engine::GameObject* Find(const Engine::Scene& scene, std::string_view name, std::string_view part) {
    // An object itself is found without building a path: the autopilot asks every frame.
    return part.empty() ? scene.Find(PathOf(name)) : scene.Find(PathOf(name, part));
}

// Without an active scene this returns null before the name is looked at, so an unknown name goes
// unnoticed until a scene is active.
Engine::GameObject* Find(const Engine::World& world, std::string_view name, std::string_view part) {
    const Engine::Scene* scene = world.ActiveScene();
    return scene ? Find(*scene, name, part) : nullptr;
}

// For callers that cannot go on without the object: the reference needs no null check. Having no
// active scene ends in the same error as a missing object.
Engine::GameObject& Get(const Engine::World& world, std::string_view name, std::string_view part) {
    if (Engine::GameObject* object = Find(world, name, part)) return *object;
    // Get(world, "Hero", "Cape") would report "the level has no Hero part Cape at Hero/Cape".
    // PathOf runs while the text is built, so an unknown name raises std::out_of_range here even
    // when no scene is active.
    throw std::runtime_error("the level has no " + std::string(name) +
                             (part.empty() ? "" : " part " + std::string(part)) + " at " + PathOf(name, part));
}

} // namespace App::LevelObjects
