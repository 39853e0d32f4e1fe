/*
 * Checks how DataFolder::Resolve picks the folder for saved data and what it reports when it finds
 * none. The environment is handed in as a function over a map, so the real variables of the
 * process play no part. The chosen folders lie inside a temporary root, where the tests can see
 * that resolving a folder also creates it.
 */
#include "engine/base/DataFolder.hpp"

#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <map>

using Engine::DataFolder;
using TestSupport::TempFolder;

namespace {
// The returned function owns its copy of the map, so it stays valid after the argument is gone. A
// name not in the map gives nullopt, which keeps an unset variable distinct from one set to an
// empty string.
DataFolder::Environment FakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        auto it = variables.find(name);
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
}
} // namespace

TEST(DataFolder, TheOverrideWinsThenXdgDataHomeThenHome) {
    TempFolder root;
    const std::string r = root.Path().string();
    struct Case {
        const char* what;
        std::string overridePath;
        std::map<std::string, std::string> environment;
        std::filesystem::path expected;
    } cases[] = {
        {"override", r + "/given", {{"XDG_DATA_HOME", r + "/xdg"}, {"HOME", r + "/home"}}, root / "given"},
        {"XDG_DATA_HOME", "", {{"XDG_DATA_HOME", r + "/xdg"}, {"HOME", r + "/home"}}, root / "xdg/forest-camp"},
        {"relative XDG_DATA_HOME is ignored",
         "",
         {{"XDG_DATA_HOME", "xdg"}, {"HOME", r + "/home"}},
         root / "home/.local/share/forest-camp"},
        {"empty XDG_DATA_HOME is ignored",
         "",
         {{"XDG_DATA_HOME", ""}, {"HOME", r + "/home"}},
         root / "home/.local/share/forest-camp"},
        {"HOME", "", {{"HOME", r + "/home"}}, root / "home/.local/share/forest-camp"},
    };
    // The cases share one root, so the folder under home is created by the first case that falls
    // back to it and merely found again by the later ones.
    for (auto& c : cases) {
        auto resolved = DataFolder::Resolve(c.overridePath, "forest-camp", FakeEnvironment(c.environment));
        ASSERT_TRUE(resolved) << c.what << ": " << resolved.Error();
        EXPECT_EQ(*resolved, c.expected) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.what << ": created when missing";
    }
}

TEST(DataFolder, ARelativeOverrideBecomesAbsolute) {
    TempFolder root;
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(root.Path());
    // With an empty environment, only the override can make this succeed.
    auto resolved = DataFolder::Resolve("saves", "forest-camp", FakeEnvironment({}));
    // The working directory belongs to the whole process. It is put back before the first
    // assertion, because a failing ASSERT returns at once and would leave later tests running in
    // the temporary folder.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(resolved) << resolved.Error();
    EXPECT_TRUE(resolved->is_absolute());
    EXPECT_TRUE(std::filesystem::is_directory(root / "saves"));
}

TEST(DataFolder, NoFolderIsAnErrorThatSaysWhy) {
    TempFolder root;
    // A plain file where a folder is wanted: one case names the file itself, the other a path
    // below it, which cannot be created either.
    root.Write("a-file", "x");
    struct Case {
        const char* what;
        std::string overridePath;
        std::map<std::string, std::string> environment;
        // What the message must contain: the option to use when no location is set, or the
        // offending path when there is one.
        std::string mentions;
    } cases[] = {
        {"nothing set", "", {}, "--data-dir"},
        {"empty HOME", "", {{"HOME", ""}}, "--data-dir"},
        {"a file in the way", (root / "a-file").string(), {}, (root / "a-file").string()},
        {"a file above it", (root / "a-file/below").string(), {}, (root / "a-file/below").string()},
    };
    for (auto& c : cases) {
        auto resolved = DataFolder::Resolve(c.overridePath, "forest-camp", FakeEnvironment(c.environment));
        EXPECT_FALSE(resolved) << c.what;
        EXPECT_NE(resolved.Error().find(c.mentions), std::string::npos) << c.what << ": " << resolved.Error();
    }
}
