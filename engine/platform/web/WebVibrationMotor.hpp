#pragma once
// The page's vibration interface (navigator.vibrate) as the world's motor.
#include "engine/platform/Vibration.hpp"

#include <memory>

namespace Engine {

class WebVibrationMotor : public VibrationMotor {
public:
    // The motor, or nullptr when the browser has no vibration interface.
    static std::unique_ptr<WebVibrationMotor> Open();
    void Vibrate(int milliseconds) override;
};

} // namespace Engine
