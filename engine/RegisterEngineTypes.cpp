/*
 * Fills one type registry by handing it to the registration function of each engine module in
 * turn, so that a caller needs this single call instead of a header from every module. The scene
 * types go in first and the graphics types last; the registry stays the caller's.
 */
#include "engine/RegisterEngineTypes.hpp"

#include "engine/animation/RegisterAnimationTypes.hpp"
#include "engine/audio/RegisterAudioTypes.hpp"
#include "engine/camera/RegisterCameraTypes.hpp"
#include "engine/effects/RegisterEffectsTypes.hpp"
#include "engine/graphics/RegisterGraphicsTypes.hpp"
#include "engine/navigation/RegisterNavigationTypes.hpp"
#include "engine/physics/RegisterPhysicsTypes.hpp"
#include "engine/scene/RegisterSceneTypes.hpp"
#include "engine/ui/RegisterUITypes.hpp"

namespace Engine {

// Each engine module that has bindable types adds its Register call here.
void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterSceneTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterNavigationTypes(registry);
    RegisterCameraTypes(registry);
    RegisterUITypes(registry);
    RegisterEffectsTypes(registry);
    RegisterAudioTypes(registry);
    RegisterGraphicsTypes(registry);
}

} // namespace Engine
