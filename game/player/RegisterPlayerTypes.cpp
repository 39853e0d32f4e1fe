#include "game/player/RegisterPlayerTypes.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "game/player/CameraController.hpp"
#include "game/player/CameraMove.hpp"
#include "game/player/PlayerMove.hpp"
#include "game/player/PlayerMoveController.hpp"
#include "game/player/PlayerStatsConfig.hpp"

void RegisterPlayerTypes(Engine::TypeRegistry& registry) {
    registry.AddRecord<Player::PlayerStatsConfig::Stat>("PlayerStatsConfig.Stat");
    registry.AddRecord<Player::PlayerStatsConfig::Data>("PlayerStatsConfig.Data");
    registry.AddAsset<Player::PlayerStatsConfig>("PlayerStatsConfig");
    registry.AddComponent<Player::PlayerMoveController>("PlayerMoveController");
    registry.AddComponent<Player::PlayerMove>("PlayerMove");
    registry.AddComponent<Player::CameraController>("CameraController");
    registry.AddComponent<Player::CameraMove>("CameraMove");
}
