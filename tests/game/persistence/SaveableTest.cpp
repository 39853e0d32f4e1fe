/*
 * Checks the base behavior of a saveable: how its ID text becomes a GUID, when that identity may
 * change, and how loading a record leads to registration. Most tests write the private ID text
 * through IdOf and then look at the object through its public calls. LoadData parses first, then
 * replaces the record, runs the object's extra step and registers it, so a failed parse leaves no
 * trace. Registration needs a usable identity and a manager, and the tests that want a manager
 * call Boot before they load.
 */
#include "game/persistence/Saveable.hpp"

#include "tests/game/persistence/PersistenceTestSupport.hpp"

using namespace PersistenceTest;

namespace {
const char* const kSome = "0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9";
const char* const kOther = "99999999-8888-4777-8666-555555555555";
const char* const kZero = "00000000-0000-0000-0000-000000000000";

// The member initializer runs after the SaveFixture base is built, which is why it can already use
// the world.
struct SaveableFixture : SaveFixture {
    // Kept across the scene loads of the boot.
    SaveableExample& example =
        world->CreateGameObject("Example", &world->PersistentScene()).AddComponent<SaveableExample>();
};
} // namespace

// Upper case and missing hyphens are accepted and come back in the lowercase hyphenated form,
// while braces are not. One object serves for all the cases, so GUID() has to follow the text as
// it changes and may not return an earlier answer.
TEST_F(SaveableFixture, TheGuidReadsFromTheIdTextAndIsNoneWhenThatIsNoGuid) {
    struct Case {
        const char* id;
        const char* guid;
    } cases[] = {
        {"", kZero},
        {kZero, kZero},
        {kSome, kSome},
        {"0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9", kSome},
        {"0a1b2c3d4e5f40718293a4b5c6d7e8f9", kSome},
        {"not a guid", kZero},
        {"{0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9}", kZero},
    };
    for (auto& c : cases) {
        IdOf(example) = c.id;
        EXPECT_EQ(example.GUID().ToString(), c.guid) << "ID \"" << c.id << "\"";
    }
}

// An existing identity wins over the written one, and its text is left exactly as it was, upper
// case included. Saved records are found by GUID, so replacing it would cut the object off from
// its record.
TEST_F(SaveableFixture, WritingTheGuidGivesAnIdentityOnlyToObjectsWithoutOne) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"", kOther},
        {kZero, kOther},
        {"00000000000000000000000000000000", kOther},
        {kSome, kSome},
        {"0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9", "0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9"},
    };
    for (auto& c : cases) {
        IdOf(example) = c.before;
        example.GUID(G(kOther));
        EXPECT_EQ(IdOf(example), c.after) << "ID \"" << c.before << "\"";
    }
}

TEST_F(SaveableFixture, WritingTheGuidOverTextThatIsNoGuidIsAFormatErrorAndKeepsTheText) {
    IdOf(example) = "Gate-1";
    // Text that does not parse is neither treated as a missing identity nor overwritten; the
    // exception leaves the decision to the caller.
    EXPECT_THROW(example.GUID(G(kOther)), GuidFormatError);
    EXPECT_EQ(IdOf(example), "Gate-1");
}

// Unlike writing the GUID, regenerating does not look at what was there, so even "Gate-1" is
// replaced. The new GUID is parsed from text ending in A to show that the stored form ends in a.
TEST_F(SaveableFixture, RegeneratingReplacesAnyIdWithTheLowercaseForm) {
    for (const char* before : {"", kSome, "Gate-1"}) {
        IdOf(example) = before;
        example.GUID(); // read before: the new identity must not be hidden behind the old one
        example.RegenerateGUID(*Engine::Guid::Parse("99999999-8888-4777-8666-55555555555A"));
        EXPECT_EQ(IdOf(example), "99999999-8888-4777-8666-55555555555a");
        EXPECT_EQ(example.GUID().ToString(), "99999999-8888-4777-8666-55555555555a");
    }
}

TEST_F(SaveableFixture, TheNameIsTheObjectsOrTheAssetsName) {
    EXPECT_EQ(example.name(), "Example");
    EXPECT_EQ(Cash().name(), "Cash");
}

TEST_F(SaveableFixture, IdAndDataAreTheLastFieldsForSceneData) {
    const Engine::TypeInfo* info = Registry().Find("SaveableExample");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (auto& field : info->Fields()) names.push_back(field.name);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "ID");
    EXPECT_EQ(names.back(), "_Data");
    // Writes into the record through the field's type information, without LoadData, and SaveData
    // must show it. That ties the "_Data" field to the record that gets saved.
    TestSupport::FieldOf<SaveableExampleData>(Registry(), example, "_Data").savingStuff = 7;
    EXPECT_EQ(example.SaveData(), R"({"savingStuff":7})");
}

TEST_F(SaveableFixture, LoadingReplacesTheRecordAndRegistersTheObject) {
    Boot();
    IdOf(example) = kSome;
    ASSERT_FALSE(detail::IsRegistered(example));
    example.LoadData(R"({"savingStuff":-12})");
    EXPECT_EQ(example.SaveData(), R"({"savingStuff":-12})");
    EXPECT_TRUE(detail::IsRegistered(example));

    // The table has an extra step on loading that notes the new speed and whether the table was
    // registered by then. The pair checked below, 0.1f and false, therefore fixes the order:
    // record, extra step, registration.
    Table().LoadData(R"({"canPickChest":true,"currentStat":{"maxDistance":1.5,"speed":0.1}})");
    EXPECT_EQ(Table().SaveData(), R"({"canPickChest":true,"currentStat":{"maxDistance":1.5,"speed":0.1}})");
    EXPECT_EQ(Table().Record().currentStat.speed, 0.1f);
    ASSERT_EQ(Table().statChanges.size(), 1u);
    EXPECT_EQ(Table().statChanges[0].first, 0.1f) << "the extra step sees the new record";
    EXPECT_FALSE(Table().statChanges[0].second) << "and runs before the object registers";
    EXPECT_TRUE(detail::IsRegistered(Table()));
}

// The texts stand for a value of the wrong type, a missing field, an unknown field and no JSON at
// all. The last good record, 3, has to survive each of them.
TEST_F(SaveableFixture, ARecordThatDoesNotParseChangesNothingAndDoesNotRegister) {
    Boot();
    IdOf(example) = kSome;
    example.LoadData(R"({"savingStuff":3})");
    const std::size_t registered = Manager().Registry().Count();
    IdOf(example) = kOther; // a second object would register anew; this one is in already
    for (const char* bad : {R"({"savingStuff":"3"})", "{}", R"({"savingStuff":3,"more":1})", ""}) {
        EXPECT_THROW(Table().LoadData(bad), Engine::RecordJsonError) << bad;
        EXPECT_THROW(example.LoadData(bad), Engine::RecordJsonError) << bad;
    }
    EXPECT_EQ(example.SaveData(), R"({"savingStuff":3})");
    // An empty list shows that the extra step is not reached when parsing fails.
    EXPECT_TRUE(Table().statChanges.empty());
    EXPECT_FALSE(detail::IsRegistered(Table()));
    EXPECT_EQ(Manager().Registry().Count(), registered);
}

TEST_F(SaveableFixture, RegisteringNeedsAnIdentityAndAManager) {
    IdOf(example) = kSome;
    ISaveableRegistrator::Registrate(example); // no manager yet: nothing to do, no crash
    Boot();
    for (const char* id : {"", kZero, "Gate-1"}) {
        IdOf(example) = id;
        ISaveableRegistrator::Registrate(example);
        EXPECT_FALSE(detail::IsRegistered(example)) << "ID \"" << id << "\"";
    }
    IdOf(example) = kSome;
    // The same object registers as soon as its ID is usable, so the refusals above left nothing
    // behind that would block it.
    ISaveableRegistrator::Registrate(example);
    EXPECT_TRUE(detail::IsRegistered(example));
}
