#pragma once
// Limits of saved numbers, for the CheckData of saveables whose records hold
// values the world can only live with inside a range (Saveable.hpp).
#include <string>

namespace Game::SaveLoadSystem {

// What is wrong with a saved walking row (the hero's, the mercenaries'),
// fields "currentStat.speed" and "currentStat.animationSpeed", or empty: the
// speed must lie above 0 (at 0 nothing ever moves again) and at most 100 (the
// level is about 60 m across: faster crosses it in a frame or two), the
// animation speed from 0 to 20. A value that is not a number never passes.
std::string OutsideWalkingRow(float speed, float animationSpeed);

} // namespace Game::SaveLoadSystem
