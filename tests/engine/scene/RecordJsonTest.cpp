/*
 * Checks the strict, compact JSON form in which records are saved and read back. Small record
 * types describe their fields to a TypeBuilder, and the fixture registers them so that reading and
 * writing can look them up by type. The tests cover exact output, round trips, refusal of near
 * misses, error texts and lists. Bad text raises RecordJsonError, while a type that is not
 * registered or cannot be saved raises std::logic_error. The last test does the same work through
 * a codec that needs no registry.
 */
#include "engine/scene/RecordJson.hpp"

#include "engine/base/Guid.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>

using Engine::RecordJsonError;
using Engine::TypeBuilder;
namespace RecordJson = Engine::RecordJson;

namespace {

struct Stat {
    float maxDistance = 0;
    float speed = 0;
    float animationSpeed = 0;
    // The order of the Field calls is the order in the text, for writing and for reading alike.
    // Swapping two of them changes the saved form, and text written before would no longer parse.
    static void Describe(TypeBuilder<Stat>& type) {
        type.Field("maxDistance", &Stat::maxDistance)
            .Field("speed", &Stat::speed)
            .Field("animationSpeed", &Stat::animationSpeed);
    }
    // Memberwise comparison lets a round trip be checked with one ASSERT_EQ. For floats it treats
    // 0 and -0 as equal and NaN as unequal to itself, which the float tests have to work around.
    bool operator==(const Stat&) const = default;
};

struct TableData {
    bool canPickChest = false;
    // A nested record, written as an object inside the outer one; its type needs registering too.
    Stat currentStat;
    static void Describe(TypeBuilder<TableData>& type) {
        type.Field("canPickChest", &TableData::canPickChest).Field("currentStat", &TableData::currentStat);
    }
    bool operator==(const TableData&) const = default;
};

struct ManagerData {
    std::vector<std::int32_t> enemyCounts;
    bool activeBigEnemy = false;
    static void Describe(TypeBuilder<ManagerData>& type) {
        type.Field("enemyCounts", &ManagerData::enemyCounts).Field("activeBigEnemy", &ManagerData::activeBigEnemy);
    }
    bool operator==(const ManagerData&) const = default;
};

struct CashData {
    std::int32_t amount = 0;
    static void Describe(TypeBuilder<CashData>& type) { type.Field("amount", &CashData::amount); }
    bool operator==(const CashData&) const = default;
};

struct Entry {
    Engine::Guid ID;
    std::int32_t position = 0;
    std::int32_t length = 0;
    static void Describe(TypeBuilder<Entry>& type) {
        type.Field("ID", &Entry::ID).Field("position", &Entry::position).Field("length", &Entry::length);
    }
    bool operator==(const Entry&) const = default;
};

// Has a string field, which this format refuses. The type can be registered all the same; the
// fault shows when a record is written or read.
struct WithText {
    std::string text;
    static void Describe(TypeBuilder<WithText>& type) { type.Field("text", &WithText::text); }
};

// Registers all the record types above, including WithText, so that a test for a missing type has
// to build a registry of its own.
struct Records : ::testing::Test {
    Engine::TypeRegistry registry;
    Records() {
        registry.AddRecord<Stat>("Stat");
        registry.AddRecord<TableData>("TableData");
        registry.AddRecord<ManagerData>("ManagerData");
        registry.AddRecord<CashData>("CashData");
        registry.AddRecord<Entry>("Entry");
        registry.AddRecord<WithText>("WithText");
    }
    template <class T> T Parse(std::string_view text) { return RecordJson::Read<T>(text, registry); }
};

// Dereferences the parse result at once, so the literal has to be a valid GUID.
const Engine::Guid kGuid = *Engine::Guid::Parse("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");

} // namespace

TEST_F(Records, RecordsAreWrittenInTheirCompactForm) {
    EXPECT_EQ(RecordJson::Write(CashData{250}, registry), R"({"amount":250})");
    // Spelled as a subtraction because 2147483648 does not fit a 32-bit int; the result is the
    // smallest value the field can hold.
    EXPECT_EQ(RecordJson::Write(CashData{-2147483647 - 1}, registry), R"({"amount":-2147483648})");
    EXPECT_EQ(RecordJson::Write(ManagerData{{4, 0, 2}, false}, registry),
              R"({"enemyCounts":[4,0,2],"activeBigEnemy":false})");
    EXPECT_EQ(RecordJson::Write(ManagerData{{}, true}, registry), R"({"enemyCounts":[],"activeBigEnemy":true})");
    EXPECT_EQ(RecordJson::Write(TableData{true, {1.5f, 3.5f, 1.25f}}, registry),
              R"({"canPickChest":true,"currentStat":{"maxDistance":1.5,"speed":3.5,"animationSpeed":1.25}})");
    EXPECT_EQ(RecordJson::Write(Entry{kGuid, 0, 14}, registry),
              R"({"ID":"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9","position":0,"length":14})");
}

TEST_F(Records, WhatIsWrittenReadsBackEqualFloatsIncluded) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i) {
        // Draws from all 32-bit patterns, which brings in tiny subnormal values, huge ones and
        // negative zero. Patterns for infinity and NaN, 1 in 256, are drawn again because they do
        // not read back as themselves.
        auto someFloat = [&] {
            float value;
            do value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            while (!std::isfinite(value));
            return value;
        };
        TableData table{i % 2 == 0, {someFloat(), someFloat(), someFloat()}};
        std::string text = RecordJson::Write(table, registry);
        TableData back = Parse<TableData>(text);
        // Compares bits because == would let -0 come back as 0 unnoticed.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.currentStat.speed),
                  std::bit_cast<std::uint32_t>(table.currentStat.speed))
            << text;
        ASSERT_EQ(back, table) << text;
        ManagerData manager{{static_cast<std::int32_t>(random()), -1, 0}, true};
        ASSERT_EQ(Parse<ManagerData>(RecordJson::Write(manager, registry)), manager);
    }
    EXPECT_TRUE(Parse<ManagerData>(R"({"enemyCounts":[],"activeBigEnemy":false})").enemyCounts.empty());
    // Reading a GUID is more lenient than the rest of the format: upper case without hyphens gives
    // the same value as kGuid.
    Entry entry = Parse<Entry>(R"({"ID":"0A1B2C3D4E5F60718293A4B5C6D7E8F9","position":3,"length":4})");
    EXPECT_EQ(entry, (Entry{kGuid, 3, 4}));
}

TEST_F(Records, FloatsJsonCannotHoldStillReadBack) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // JSON has no notation for these three, so they are replaced on writing: NaN by 0 and the
    // infinities by the largest and lowest finite float. The point is that a saved record can
    // still be read.
    TableData odd{false, {nan, inf, -inf}};
    std::string text = RecordJson::Write(odd, registry);
    TableData back = Parse<TableData>(text);
    EXPECT_EQ(back.currentStat.maxDistance, 0.0f);
    EXPECT_EQ(back.currentStat.speed, std::numeric_limits<float>::max());
    EXPECT_EQ(back.currentStat.animationSpeed, std::numeric_limits<float>::lowest());
}

TEST_F(Records, AnythingButTheCompactFormIsAParseError) {
    // Variations on {"amount":1}, the form that parses. They are std::string and not character
    // pointers because the last one holds a zero byte after its 12 characters, which a plain C
    // string would cut off. 2147483648 and -2147483649 lie one step outside the 32-bit range.
    const std::string texts[] = {
        "",
        "{}",
        " {\"amount\":1}",
        "{\"amount\": 1}",
        "{\"amount\":1} ",
        "{\"amount\":1}{",
        "{\"amount\":1,\"more\":2}",
        "{\"Amount\":1}",
        "{\"amount\":1",
        "{\"amount\":}",
        "{\"amount\":1.0}",
        "{\"amount\":1e2}",
        "{\"amount\":01}",
        "{\"amount\":-}",
        "{\"amount\":+1}",
        "{\"amount\":2147483648}",
        "{\"amount\":-2147483649}",
        "{\"amount\":\"1\"}",
        "{\"amount\":true}",
        "{\"amount\":null}",
        "[{\"amount\":1}]",
        std::string("{\"amount\":1}\0", 13),
    };
    for (const std::string& text : texts) EXPECT_THROW(Parse<CashData>(text), RecordJsonError) << text;

    // Covers fields in the wrong order, a missing field, other spellings of a boolean, and numbers
    // that are cut short or that JSON does not allow. 1e39 is well formed but above the largest
    // float, about 3.4e38, and is refused, not clamped.
    const char* tables[] = {
        R"({"currentStat":{"maxDistance":1,"speed":1,"animationSpeed":1},"canPickChest":true})",
        R"({"canPickChest":TRUE,"currentStat":{"maxDistance":1,"speed":1,"animationSpeed":1}})",
        R"({"canPickChest":1,"currentStat":{"maxDistance":1,"speed":1,"animationSpeed":1}})",
        R"({"canPickChest":true,"currentStat":{"maxDistance":1,"speed":1}})",
        R"({"canPickChest":true,"currentStat":{"maxDistance":1e39,"speed":1,"animationSpeed":1}})",
        R"({"canPickChest":true,"currentStat":{"maxDistance":NaN,"speed":1,"animationSpeed":1}})",
        R"({"canPickChest":true,"currentStat":{"maxDistance":inf,"speed":1,"animationSpeed":1}})",
        R"({"canPickChest":true,"currentStat":{"maxDistance":1.,"speed":1,"animationSpeed":1}})",
        R"({"canPickChest":true,"currentStat":{"maxDistance":.5,"speed":1,"animationSpeed":1}})",
        R"({"canPickChest":true,"currentStat":{"maxDistance":1e,"speed":1,"animationSpeed":1}})",
        R"({"canPickChest":true,"currentStat":[1,1,1]})",
    };
    for (const char* text : tables) EXPECT_THROW(Parse<TableData>(text), RecordJsonError) << text;

    const char* managers[] = {
        R"({"enemyCounts":[ ],"activeBigEnemy":false})",     R"({"enemyCounts":[1,],"activeBigEnemy":false})",
        R"({"enemyCounts":[,1],"activeBigEnemy":false})",    R"({"enemyCounts":[1 2],"activeBigEnemy":false})",
        R"({"enemyCounts":[1,1.5],"activeBigEnemy":false})", R"({"enemyCounts":1,"activeBigEnemy":false})",
        R"({"enemyCounts":[1,2,"activeBigEnemy":false})",
    };
    for (const char* text : managers) EXPECT_THROW(Parse<ManagerData>(text), RecordJsonError) << text;

    // Braces around a GUID are refused although leaving out the hyphens is accepted. In the last
    // text the closing quote is missing.
    const char* entries[] = {
        R"({"ID":"not-a-guid","position":0,"length":1})",
        R"({"ID":"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}","position":0,"length":1})",
        R"({"ID":0,"position":0,"length":1})",
        R"({"ID":"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9,"position":0,"length":1})",
    };
    for (const char* text : entries) EXPECT_THROW(Parse<Entry>(text), RecordJsonError) << text;
}

TEST_F(Records, AParseErrorSaysWhereAndWhatWasExpected) {
    try {
        Parse<CashData>(R"({"amount":1.5})");
        FAIL() << "no error";
    } catch (const RecordJsonError& error) {
        // The characters {"amount": fill positions 0 to 9, so 10 is where the number starts. The
        // error points there and not at the dot that makes it a fraction.
        EXPECT_EQ(error.Offset(), 10u);
        EXPECT_STREQ(error.what(), "at character 10, field \"amount\": expected an integer, found '1'");
        EXPECT_EQ(error.Field(), "amount");
    }
    try {
        Parse<CashData>(R"({"amount":1)");
        FAIL() << "no error";
    } catch (const RecordJsonError& error) {
        // The text is 11 characters long, so position 11 is just past its end. The amount has been
        // read by then, and the message names the record instead of a field.
        EXPECT_STREQ(error.what(), "at character 11: expected '}' to end the CashData record, found the end");
    }
}

TEST_F(Records, ListsOfRecordsAreArrays) {
    std::vector<Entry> none;
    EXPECT_EQ(RecordJson::WriteList(none, registry), "[]");
    // The second entry has a default Guid, which is written as all zeros.
    std::vector<Entry> two{{kGuid, 0, 14}, {Engine::Guid{}, 14, 13}};
    std::string text = RecordJson::WriteList(two, registry);
    EXPECT_EQ(text, R"([{"ID":"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9","position":0,"length":14},)"
                    R"({"ID":"00000000-0000-0000-0000-000000000000","position":14,"length":13}])");
    EXPECT_EQ(RecordJson::ReadList<Entry>(text, registry), two);
    EXPECT_TRUE(RecordJson::ReadList<Entry>("[]", registry).empty());

    // Lists are as strict as records: no space between the brackets, no trailing comma and nothing
    // after the closing bracket.
    const char* broken[] = {
        "",   "[",   "[,]", "[ ]",
        "{}", "[]]", "[1]", R"([{"ID":"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9","position":0,"length":14},])"};
    for (const char* bad : broken) EXPECT_THROW(RecordJson::ReadList<Entry>(bad, registry), RecordJsonError) << bad;
}

TEST_F(Records, UnregisteredOrUnsavableTypesAreFaultsOfTheProgram) {
    Engine::TypeRegistry empty;
    EXPECT_THROW(RecordJson::Write(CashData{}, empty), std::logic_error);
    Engine::TypeRegistry withoutNested;
    // TableData is known here but the Stat inside it is not, so the lookup has to fail for nested
    // records as well.
    withoutNested.AddRecord<TableData>("TableData");
    EXPECT_THROW(RecordJson::Write(TableData{}, withoutNested), std::logic_error);
    EXPECT_THROW(RecordJson::Write(WithText{"x"}, registry), std::logic_error);
    // The text is well formed, so the std::logic_error is about the type of the field and not
    // about the data.
    EXPECT_THROW(Parse<WithText>(R"({"text":"x"})"), std::logic_error);
}

TEST(RecordCodec, DescribesARecordAndItsNestedRecordsWithoutARegistry) {
    using Codec = Engine::RecordCodec<TableData, Stat>;
    // The codec takes its types from its template arguments: the record first, then the records
    // nested in it. Leaving out Stat, as in the last check, gives the same std::logic_error as an
    // incomplete registry.
    TableData table{true, {1.5f, 3.5f, 1.25f}};
    EXPECT_EQ(Codec::Read(Codec::Write(table)), table);
    EXPECT_EQ(Engine::RecordCodec<CashData>::Write(CashData{250}), R"({"amount":250})");
    EXPECT_THROW(Engine::RecordCodec<TableData>::Write(table), std::logic_error) << "Stat is not listed";
}
