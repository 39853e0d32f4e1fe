/*
 * Checks how pulse requests pass from the vibration system to a replaceable motor, and how its
 * on/off switch persists. A pulse is dropped when there is no motor, when its length is zero or
 * when the switch is off. The switch is read by LoadSettings from the settings of the application
 * in the same world, so the data folder is set first.
 */
#include "engine/platform/Vibration.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

struct RecordingMotor : VibrationMotor {
    explicit RecordingMotor(std::vector<int>& pulses) : pulses(pulses) {}
    void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
    // Held by reference so the test can still read the pulses after giving the motor away. The
    // vector must be alive for each Vibrate call.
    std::vector<int>& pulses;
};

} // namespace

TEST(Vibration, PulsesReachTheMotorOnlyWhileTheSwitchIsOn) {
    World world;
    Vibration& vibration = world.System<Vibration>();
    EXPECT_FALSE(vibration.CanVibrate());
    vibration.Pulse(40); // no motor: nothing, and nothing breaks

    std::vector<int> pulses;
    vibration.SetMotor(std::make_unique<RecordingMotor>(pulses));
    EXPECT_TRUE(vibration.CanVibrate());
    vibration.Pulse(40);
    vibration.Pulse(0); // too short to feel
    vibration.SetEnabled(false);
    vibration.Pulse(80);
    vibration.SetEnabled(true);
    vibration.Pulse(120);
    EXPECT_EQ(pulses, (std::vector<int>{40, 120}));
    // The count covers pulses that reached the motor, so the 40 sent before there was one is not
    // included.
    EXPECT_EQ(vibration.PulsesSent(), 2u);
}

TEST(Vibration, TheSwitchIsKeptInTheSettingsStoreAndADamagedValueFallsBackToOn) {
    TestSupport::TempFolder folder;
    {
        World world;
        world.System<Application>().SetDataFolder(folder.Path());
        Vibration& vibration = world.System<Vibration>();
        vibration.LoadSettings();
        EXPECT_TRUE(vibration.Enabled()) << "on by default";
        vibration.SetEnabled(false);
    }
    {
        World world;
        world.System<Application>().SetDataFolder(folder.Path());
        // The first world is gone by now, so this 0 was read back from the data folder.
        EXPECT_EQ(world.System<Application>().Settings().GetInt(kVibrationEnabledKey), 0);
        Vibration& vibration = world.System<Vibration>();
        vibration.LoadSettings();
        EXPECT_FALSE(vibration.Enabled()) << "kept off across a restart";
        world.System<Application>().Settings().SetInt(kVibrationEnabledKey, 5);
        ScopedLogCapture log;
        vibration.LoadSettings();
        EXPECT_TRUE(vibration.Enabled());
        ASSERT_EQ(log.Texts().size(), 1u);
        EXPECT_NE(log.Texts()[0].find("VibrationEnabled holds 5"), std::string::npos) << log.Texts()[0];
    }
}
