/*
 * Ties the player types to the text names under which the registry knows them. The strings are
 * lookup keys: AnimationStateInvoker, for one, finds a component type by the name written in a
 * controller file, so changing a string here breaks data that still uses the old one.
 */
#include "game/player/RegisterPlayerTypes.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "game/player/AspectFraming.hpp"
#include "game/player/CameraController.hpp"
#include "game/player/CameraMove.hpp"
#include "game/player/DragHint.hpp"
#include "game/player/FloatingJoystick.hpp"
#include "game/player/LookAtCam.hpp"
#include "game/player/LookAtConstraintSimple.hpp"
#include "game/player/PlayerMove.hpp"
#include "game/player/PlayerMoveController.hpp"
#include "game/player/PlayerMovement.hpp"
#include "game/player/PlayerStatsConfig.hpp"
#include "game/player/SightLineClearer.hpp"

void RegisterPlayerTypes(Engine::TypeRegistry& registry) {
    // The asset follows the two records it is built from: Data holds one Stat, and the asset holds
    // a Data and a list of Stat.
    registry.AddRecord<Player::PlayerStatsConfig::Stat>("PlayerStatsConfig.Stat");
    registry.AddRecord<Player::PlayerStatsConfig::Data>("PlayerStatsConfig.Data");
    registry.AddAsset<Player::PlayerStatsConfig>("PlayerStatsConfig");
    registry.AddComponent<Game::ControlSystem::FloatingJoystick>("FloatingJoystick");
    registry.AddComponent<Player::PlayerMovement>("PlayerMovement");
    registry.AddComponent<Player::PlayerMoveController>("PlayerMoveController");
    registry.AddComponent<Player::PlayerMove>("PlayerMove");
    registry.AddComponent<Player::CameraController>("CameraController");
    registry.AddComponent<Player::CameraMove>("CameraMove");
    registry.AddRecord<Player::CameraFrame>("CameraFrame");
    registry.AddComponent<Player::AspectFraming>("AspectFraming");
    // The key differs from the C++ name DragHintData; data must use the dotted form.
    registry.AddRecord<Player::DragHintData>("DragHint.Data");
    registry.AddComponent<Player::DragHint>("DragHint");
    registry.AddComponent<Player::LookAtCam>("LookAtCam");
    registry.AddComponent<Player::LookAtConstraintSimple>("LookAtConstraintSimple");
    registry.AddComponent<Player::SightLineClearer>("SightLineClearer");
}
