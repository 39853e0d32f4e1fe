#pragma once
// The shipped camp scene's root objects as its data writes them, with the
// level's parts (data/level/) placed where the scene includes them, so that a
// test can read a value the designer set without spelling out which part holds it.
#include <nlohmann/json.hpp>

namespace TestSupport {

// The roots in the scene's order; an empty list when a file cannot be read.
nlohmann::json CampSceneRoots();

} // namespace TestSupport
