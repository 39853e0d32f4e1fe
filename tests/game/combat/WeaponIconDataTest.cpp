// The weapon icons as the shipped data wires them: every kind's icon is a
// vector shape the renderer can draw, and every enemy's plate shows the icon
// of the kind it draws (the same one the guards' sections and the generators'
// badges show), so the player can match a plate to a generator at a glance.
#include "game/combat/EnemyHealth.hpp"
#include "game/items/WeaponData.hpp"

#include "engine/scene/AssetStore.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TemplateStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/SpriteShape.hpp"
#include "tests/game/GameDataFixture.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

struct ShippedData : ::testing::Test {
    Engine::World world;
    ShippedData() {
        Engine::SceneLoader& loader = world.System<Engine::SceneLoader>();
        loader.Configure(GameTest::Registry(), GAME_DATA_DIR);
        auto loaded = loader.LoadGameData();
        if (!loaded) throw std::runtime_error(loaded.Error());
    }
    const Engine::SpriteShape* Shape(const std::string& sprite) {
        return world.System<Engine::AssetStore>().Find<Engine::SpriteShape>(sprite);
    }
};

} // namespace

TEST_F(ShippedData, EveryWeaponKindHasItsOwnDrawnIconAndEveryPlateShowsTheIconOfTheKindItDraws) {
    const auto* weapons = world.System<Engine::AssetStore>().Find<Items::WeaponData>("WeaponData");
    ASSERT_TRUE(weapons);
    std::set<std::string> sprites;
    for (const Items::Weapon& weapon : weapons->weapons) {
        const Engine::SpriteShape* shape = Shape(weapon.sprite);
        ASSERT_TRUE(shape) << "no sprite shape \"" << weapon.sprite << "\"";
        EXPECT_FALSE(shape->parts.empty()) << weapon.sprite;
        sprites.insert(weapon.sprite);
    }
    EXPECT_EQ(sprites.size(), weapons->weapons.size()) << "two kinds share an icon";

    int plates = 0;
    for (const Engine::Template& made : world.System<Engine::TemplateStore>().All()) {
        auto* health = made.root->GetComponent<Enemy::EnemyHealth>();
        if (!health) continue;
        SCOPED_TRACE(made.name);
        ++plates;
        const auto& kinds = GameTest::FieldOf<std::vector<Enemy::DamageAndSprite>>(*health, "damageType");
        for (const Enemy::DamageAndSprite& kind : kinds) {
            const Items::Weapon* weapon = weapons->FindWeapon(kind.type);
            ASSERT_TRUE(weapon);
            EXPECT_EQ(kind.sprite, weapon->sprite) << "the plate's icon is not its kind's";
        }
        auto& icon = GameTest::FieldOf<Engine::Ref<Engine::Image>>(*health, "icon");
        ASSERT_TRUE(icon) << "no icon on the plate";
        EXPECT_TRUE(Shape(icon->Sprite())) << "the plate's first icon \"" << icon->Sprite() << "\" is no drawn shape";
    }
    EXPECT_GE(plates, 4) << "the enemy templates were not found";
}
