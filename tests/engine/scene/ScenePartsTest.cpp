// A scene in parts: roots of part files placed by name, read as the scene's own.
#include "tests/engine/scene/LoaderFixture.hpp"

using namespace Engine;
using namespace SceneTest;

namespace {

class ScenePartsTest : public LoaderFixture {
protected:
    void SetUp() override {
        LoadGameData({{"templates/Tent.json", R"({"name": "Tent", "children": [{"name": "Door"}]})"}});
        // References both ways across the parts and into the scene's own roots.
        folder.Write("level/Camp.json", R"({"objects": [
            {"name": "Smith", "components": [{"type": "Everything", "fields": {"target": "Gate/Bar", "other": "Hut"}}]},
            {"instance": "Tent", "name": "Tent", "transform": {"position": [1, 0, 0]}},
            {"name": "Well"}]})");
        // Gate holds the component one level down, so the path "Gate/Bar" in Camp has to be
        // resolved through a child in another part file, and the number 3 shows that the right
        // component was reached.
        folder.Write("level/Gates.json", R"({"objects": [
            {"name": "Gate", "children": [{"name": "Bar", "components": [{"type": "Target",
                                                                            "fields": {"number": 3}}]}]}]})");
    }

    // Collects names in the order Roots() yields them, so one comparison checks both which roots
    // exist and where they stand.
    static std::vector<std::string> RootNames(const Scene& scene) {
        std::vector<std::string> names;
        for (auto& root : scene.Roots()) names.push_back(root->GetName());
        return names;
    }
};

} // namespace

// Camp is included twice with different lists, which is allowed as long as each root is placed
// once. The order within a list wins over the order in the part file: Camp has Smith before Tent,
// yet the scene gets Tent, then Smith. An include with no list places the file's roots right
// there, as Gate shows between Hut and Tent.
TEST_F(ScenePartsTest, RootsTakeThePlacesTheSceneGivesThemAndReferToEachOtherAsInOneFile) {
    Scene& scene = LoadScene(R"({"objects": [
        {"include": "level/Camp.json", "objects": ["Well"]},
        {"name": "Hut"},
        {"include": "level/Gates.json"},
        {"include": "level/Camp.json", "objects": ["Tent", "Smith"]}]})");
    EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"Well", "Hut", "Gate", "Tent", "Smith"}));
    auto& smith = ComponentAt<Everything>(scene, "Smith");
    // A fatal check, because the next line dereferences the reference and would crash the run on
    // an empty one.
    ASSERT_TRUE(smith.target);
    EXPECT_EQ(smith.target->number, 3);
    EXPECT_EQ(smith.other.Get(), scene.Find("Hut"));
    EXPECT_NE(scene.Find("Tent/Door"), nullptr);
    // The template sets no position, so an x of 1 can only come from the transform written beside
    // the instance in Camp.
    EXPECT_FLOAT_EQ(scene.Find("Tent")->GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(ScenePartsTest, AMisplacedOrUnknownPartStopsTheLoadNamingFileAndLine) {
    folder.Write("level/Twins.json", "{\"objects\": [{\"name\": \"A\"},\n{\"name\": \"A\"}]}");
    folder.Write("level/Unnamed.json", "{\"objects\": [\n{\"components\": []}]}");
    folder.Write("level/Broken.json", "{\"objects\": [\n{\"name\": \"A\",}]}");
    struct Case {
        const char* name;
        const char* scene;
        const char* message;
    };
    const Case cases[] = {
        {"a root placed nowhere", R"({"objects": [{"include": "level/Gates.json"},
            {"include": "level/Camp.json", "objects": ["Smith", "Tent"]}]})",
         "level/Camp.json:4: \"Well\" is placed nowhere in scenes/Test.json (add it to an \"objects\" list "
         "there)"},
        {"a root placed twice",
         "{\"objects\": [{\"include\": \"level/Gates.json\"},\n"
         "{\"include\": \"level/Gates.json\", \"objects\": [\n\"Gate\"]}]}",
         "scenes/Test.json:3: \"Gate\" of level/Gates.json is placed already, on line 1"},
        {"an unknown root", "{\"objects\": [{\"include\": \"level/Gates.json\", \"objects\": [\"Gate\",\n\"Gaet\"]}]}",
         "scenes/Test.json:2: level/Gates.json has no root named \"Gaet\""},
        {"a missing part file", R"({"objects": [{"include": "level/Ravine.json"}]})",
         "level/Ravine.json: the file cannot be read"},
        {"malformed part file", R"({"objects": [{"include": "level/Broken.json"}]})",
         "level/Broken.json:2: malformed JSON: syntax error while parsing object key - unexpected '}'; "
         "expected "
         "string literal"},
        {"two roots of one name", R"({"objects": [{"include": "level/Twins.json"}]})",
         "level/Twins.json:2: two roots are named \"A\""},
        {"an unnamed root", R"({"objects": [{"include": "level/Unnamed.json"}]})",
         "level/Unnamed.json:2: a root of a part file needs a \"name\", by which the scene places it"},
        {"objects that are no list", "{\"objects\":\n{}}",
         "scenes/Test.json:2: field \"objects\": expected a list, found an object"},
        {"an unknown key of an include", "{\"objects\": [\n{\"include\": \"level/Gates.json\", \"only\": []}]}",
         "scenes/Test.json:2: unknown key \"only\""},
    };
    // Taken before the loop and compared afterwards, since a world may already hold scenes of its
    // own, such as the persistent one.
    const std::size_t scenesBefore = world.Scenes().size();
    for (const Case& c : cases) {
        Result<Scene*> result = Loader().LoadSceneText(c.scene, "scenes/Test.json");
        EXPECT_FALSE(result) << c.name;
        // The whole text is compared, so rewording a loader message means changing the table above
        // too. The case name is printed with a failure, and the loop goes on to the other cases.
        EXPECT_EQ(result.Error(), c.message) << c.name;
    }
    EXPECT_EQ(world.Scenes().size(), scenesBefore); // refused before anything was built
}

TEST_F(ScenePartsTest, AFieldFaultInsideAPartNamesThePartFileAndItsLine) {
    folder.Write("level/Bad.json", "{\"objects\": [{\"name\": \"Post\", \"components\": [{\"type\": \"Target\",\n"
                                   "\"fields\": {\"number\": \"seven\"}}]}]}");
    Result<Scene*> result =
        Loader().LoadSceneText(R"({"objects": [{"include": "level/Bad.json"}]})", "scenes/Test.json");
    EXPECT_EQ(result.Error(), "level/Bad.json:2: object \"Post\", component Target, field \"number\": expected "
                              "an integer, found text");
}
