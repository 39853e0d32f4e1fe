#pragma once
// The device's vibration: short pulses that let a player feel a moment (a
// chest delivered, a purchase, a gate opening, a boss down), and the player's
// switch for them.
//
//  * Without a motor (the desktop, a headless run, a browser without the
//    page's vibration interface) pulses do nothing and CanVibrate is false:
//    the pause menu then shows no vibration switch.
//  * The switch is "VibrationEnabled" in the settings store, 1 or 0, default
//    1; LoadSettings reads it (another value is logged once and read as 1),
//    SetEnabled switches at once and stores the value.
#include "engine/core/WorldSystem.hpp"

#include <cstdint>
#include <memory>
#include <utility>

namespace Engine {

inline constexpr const char* kVibrationEnabledKey = "VibrationEnabled";

// What makes the device shake (the browser's navigator.vibrate, a test's recorder).
class VibrationMotor {
public:
    virtual ~VibrationMotor() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

class Vibration : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    void SetMotor(std::unique_ptr<VibrationMotor> motor) { motor_ = std::move(motor); }
    bool CanVibrate() const { return motor_ != nullptr; }

    void LoadSettings();
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // One pulse, when there is a motor and the switch is on; lengths below 1 ms do nothing.
    void Pulse(int milliseconds);
    // Pulses handed to the motor so far.
    std::uint64_t PulsesSent() const { return pulses_; }

private:
    std::unique_ptr<VibrationMotor> motor_;
    bool enabled_ = true;
    std::uint64_t pulses_ = 0;
};

} // namespace Engine
