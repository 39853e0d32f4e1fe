/*
 * Keeps the switch in memory and its stored setting in step, and passes pulses to the motor only
 * while it is on.
 */
#include "engine/platform/Vibration.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"

namespace Engine {

void Vibration::LoadSettings() {
    enabled_ = GetWorld().System<Application>().Settings().GetSwitch(kVibrationEnabledKey, true);
}

void Vibration::SetEnabled(bool enabled) {
    // Set before the store is touched, so the switch holds in memory whatever becomes of the
    // flush.
    enabled_ = enabled;
    Application& application = GetWorld().System<Application>();
    application.Settings().SetInt(kVibrationEnabledKey, enabled ? 1 : 0);
    application.FlushSettings();
}

void Vibration::Pulse(int milliseconds) {
    if (!motor_ || !enabled_ || milliseconds < 1) return;
    motor_->Vibrate(milliseconds);
    ++pulses_;
}

} // namespace Engine
