/*
 * Checks that scene data fills every kind of field and that the state dump describes the result.
 * The tests build scenes from JSON text, read the live components or call DumpState, and compare
 * what comes out. The round trip feeds dumped fields back in as scene data, which ties the dump's
 * format to what the loader accepts. The Gold asset and Coin template are loaded in SetUp, before
 * any scene, because the field data refers to both by name.
 */
#include "engine/scene/StateDump.hpp"
#include "tests/engine/scene/LoaderFixture.hpp"

using namespace Engine;
using namespace SceneTest;

namespace {

class StateDumpTest : public LoaderFixture {
protected:
    void SetUp() override {
        LoadGameData({{"assets/Gold.json", R"({"type": "Config", "fields": {"amount": 7}})"},
                      {"templates/Coin.json", R"({"name": "Coin", "children": [{"name": "Face"}]})"}});
    }

    // Returns a copy, which matters because callers pass a temporary dump that is gone after the
    // statement. The first match wins, whichever scene it is in, so a path should be unique across
    // the loaded scenes. With no match the test is marked as failed but runs on with an empty
    // value.
    static Json FieldsOf(const Json& dump, const std::string& path, const std::string& type) {
        for (auto& scene : dump["scenes"])
            for (auto& object : scene["objects"])
                if (object["path"] == path)
                    for (auto& component : object["components"])
                        if (component["type"] == type) return component["fields"];
        ADD_FAILURE() << "no " << type << " on " << path;
        return {};
    }
    // The objects every round-trip scene has, with `fields` for the Everything on "All".
    static std::string SceneWith(const std::string& fields) {
        // The fields are pasted in as raw text, so they must be one complete JSON object.
        // Camp/Smith and T exist so that the references in that text have something to point at.
        return R"({"objects": [{"name": "Camp", "children": [{"name": "Smith"}]},
                               {"name": "T", "components": [{"type": "Target"}]},
                               {"name": "All", "components": [{"type": "Everything", "fields": )" +
               fields + "}]}]}";
    }
};

// Several values use a short or alternative form on purpose: "kinds" mixes a name with a number,
// "tint" leaves out alpha, and the second of "stats" leaves out speed. "others" holds both a scene
// path and an object inside a template.
const char* kEveryKind = R"({
    "flag": true, "count": -12, "speed": 2.5, "label": "Forest gate", "kind": "BigAxe",
    "offset": [1, -2], "point": [0.5, 1, 200], "turn": [0, 90, 0], "tint": [1, 0.5, 0.25],
    "other": "Camp/Smith", "target": "T", "config": "Gold",
    "counts": [4, 0, 2], "kinds": ["Sword", 2], "points": [[1, 2, 3]], "flags": [false, true],
    "corners": [0.25, 0.75], "stat": {"speed": 3.5, "level": 2},
    "stats": [{"speed": 1, "level": 1}, {"level": 5}], "others": ["Camp", {"template": "Coin", "path": "Face"}],
    "OnAdded": [{"target": "T", "component": "Target", "operation": "TakeInt", "argument": 3},
                {"target": "T", "component": "Target", "operation": "Added"},
                {"asset": "Gold", "operation": "SetAmount", "argument": 1}]})";

} // namespace

TEST_F(StateDumpTest, EveryFieldKindReadsAsTheDataSays) {
    Scene& scene = LoadScene(SceneWith(kEveryKind));
    auto& all = ComponentAt<Everything>(scene, "All");
    EXPECT_TRUE(all.flag);
    EXPECT_EQ(all.count, -12);
    EXPECT_EQ(all.speed, 2.5f);
    EXPECT_EQ(all.label, "Forest gate");
    EXPECT_EQ(all.kind, Kind::BigAxe);
    EXPECT_EQ(all.offset, Vec2(1, -2));
    EXPECT_EQ(all.point, Vec3(0.5f, 1, 200));
    // The rotation is checked by its effect: a quarter turn about y carries forward onto the x
    // axis. The tolerance is there because the trigonometry does not land exactly on 1 and 0.
    Vec3 forward = all.turn * Vectors::Forward;
    EXPECT_NEAR(forward.x, 1, 1e-5f);
    EXPECT_NEAR(forward.z, 0, 1e-5f);
    // Three numbers in the data give an opaque colour, with alpha 1.
    EXPECT_EQ(all.tint, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(all.other.Get(), scene.Find("Camp/Smith"));
    EXPECT_EQ(all.target.Get(), &ComponentAt<Target>(scene, "T"));
    EXPECT_EQ(all.config->GetName(), "Gold");
    EXPECT_EQ(all.counts, (std::vector<std::int32_t>{4, 0, 2}));
    // The bare 2 in the data reads as Chest, the entry with that value.
    EXPECT_EQ(all.kinds, (std::vector<Kind>{Kind::Sword, Kind::Chest}));
    EXPECT_EQ(all.points, (std::vector<Vec3>{{1, 2, 3}}));
    EXPECT_EQ(all.flags, (std::vector<bool>{false, true}));
    EXPECT_EQ(all.corners, (std::array<float, 2>{0.25f, 0.75f}));
    EXPECT_EQ(all.stat.speed, 3.5f);
    EXPECT_EQ(all.stat.level, 2);
    // Fatal, since the lines below index into the list; the check on others does the same.
    ASSERT_EQ(all.stats.size(), 2u);
    EXPECT_EQ(all.stats[1].speed, 1.0f); // missing members keep their defaults
    EXPECT_EQ(all.stats[1].level, 5);
    ASSERT_EQ(all.others.size(), 2u);
    EXPECT_EQ(all.others[1]->GetName(), "Face");
    EXPECT_EQ(all.OnAdded.Bindings().size(), 3u);
}

TEST_F(StateDumpTest, DumpedFieldsLoadBackToTheSameState) {
    Scene& scene = LoadScene(SceneWith(kEveryKind));
    Json first = FieldsOf(DumpState(world, registry), "All", "Everything");
    // The first scene has to go before the second is loaded. Otherwise two objects would have the
    // path "All", and FieldsOf could return the old one, comparing the first dump with itself.
    world.UnloadScene(scene);
    LoadScene(SceneWith(first.dump()));
    Json second = FieldsOf(DumpState(world, registry), "All", "Everything");
    // Rotations come back through Euler angles, which may differ in the last digits.
    for (Json* dump : {&first, &second}) {
        // Rounds to three decimals in both dumps, so 90.00001 becomes 90 and tiny conversion
        // errors do not count as differences. Everything else must match exactly.
        for (auto& angle : (*dump)["turn"]) angle = std::round(angle.get<float>() * 1000) / 1000;
    }
    EXPECT_EQ(first, second);
    // Equality alone would also hold if both dumps were wrong in the same way, so some values are
    // compared with the data as it was written.
    EXPECT_EQ(first["kind"], "BigAxe");
    EXPECT_EQ(first["other"], "Camp/Smith");
    // An object inside a template has no scene path, so it is dumped as the template's name and
    // the path within it.
    EXPECT_EQ(first["others"][1], (Json{{"template", "Coin"}, {"path", "Face"}}));
    EXPECT_EQ(first["OnAdded"][0],
              (Json{{"target", "T"}, {"component", "Target"}, {"operation", "TakeInt"}, {"argument", 3}}));
    EXPECT_EQ(first["OnAdded"][2], (Json{{"asset", "Gold"}, {"operation", "SetAmount"}, {"argument", 1}}));
}

TEST_F(StateDumpTest, TheDumpListsObjectsDepthFirstWithTheirPlacementAndAssets) {
    LoadScene(R"({"name": "Camp", "objects": [
        {"name": "Hero", "tag": "Player", "transform": {"position": [1, 2, 3]},
         "components": [{"type": "Target", "enabled": false, "fields": {"number": 3}}],
         "children": [{"name": "Hand", "active": false}]},
        {"name": "Sign"}]})");
    Json dump = DumpState(world, registry);
    ASSERT_EQ(dump["scenes"].size(), 2u); // the persistent scene, then Camp
    EXPECT_EQ(dump["scenes"][0]["name"], "DontDestroyOnLoad");
    const Json& camp = dump["scenes"][1];
    EXPECT_EQ(camp["name"], "Camp");
    ASSERT_EQ(camp["objects"].size(), 3u);
    // The entry is compared as a whole, so a key added to the dump fails here. Layer, active,
    // rotation and scale appear although the scene leaves them out, and the child is not nested
    // but gets an entry of its own.
    EXPECT_EQ(camp["objects"][0], Json::parse(R"({"path": "Hero", "tag": "Player", "layer": 0, "active": true,
        "position": [1.0, 2.0, 3.0], "rotation": [0.0, 0.0, 0.0], "scale": [1.0, 1.0, 1.0],
        "components": [{"type": "Target", "enabled": false, "fields": {"number": 3}}]})"));
    // Hand comes before Sign because a child follows its parent directly; going level by level
    // would put Sign here.
    EXPECT_EQ(camp["objects"][1]["path"], "Hero/Hand");
    EXPECT_EQ(camp["objects"][1]["active"], false);
    EXPECT_EQ(camp["objects"][2]["path"], "Sign");
    // Fields the asset file never set are dumped with their defaults. The Unlocked property and
    // the undescribed enableCount do not appear.
    EXPECT_EQ(dump["assets"], Json::parse(R"([{"name": "Gold", "type": "Config",
        "fields": {"amount": 7, "stat": {"speed": 1.0, "level": 0}, "Changed": []}}])"));
}
