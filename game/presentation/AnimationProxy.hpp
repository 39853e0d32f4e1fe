#pragma once
// A marker that scene data may put on any object; it does nothing itself.
#include "engine/core/Component.hpp"

class AnimationProxy : public Engine::Behaviour {};
