#pragma once
// A component that takes animation events by operation name. The animator
// offers each event to every active, enabled component of its own object
// that implements this.
#include "engine/animation/AnimationClip.hpp"

namespace Engine {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // Runs the operation `event.function` with `event.argument`; false when
    // this component has no operation of that name.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

} // namespace Engine
