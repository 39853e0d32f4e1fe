#pragma once
// Finding a moment of the autopilot's play to take a picture of: a headless
// run in the test's own process, on fixed frames, scored frame by frame.
#include "tests/scenarios/LevelRun.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace TestSupport {

// The frame length of the runs that look for a moment: long frames keep them short.
constexpr float kSearchFrame = 0.1f;

// Plays a run headless in this process, on fixed frames, until `limit` seconds of its
// clock, on a screen of `width` x `height` (the autopilot's run differs by size), and
// returns the clock after the first frame that scores highest (above 0). A window run
// of that size with the same data folder, input and frame length reaches that frame
// as it was, so it ends there with --seconds (a half frame before the clock, so that
// rounding cannot make it one frame late). The search writes into its data folder.
std::optional<double> FindMoment(const std::filesystem::path& dataFolder, const std::string& inputFile, double limit,
                                 const std::function<int(ScenarioTest::LevelRun&)>& score,
                                 int width = App::kHeadlessScreenWidth, int height = App::kHeadlessScreenHeight);

} // namespace TestSupport
