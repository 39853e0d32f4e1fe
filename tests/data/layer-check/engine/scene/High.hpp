#pragma once
#include "engine/core/Low.hpp"
