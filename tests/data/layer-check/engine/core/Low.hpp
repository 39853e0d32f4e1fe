#pragma once
// A low layer that reaches up: the check must name this line.
#include "engine/scene/High.hpp"
