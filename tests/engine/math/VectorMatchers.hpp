/*
 * Gives GoogleTest assertions a component-by-component comparison of vectors whose failure message
 * prints both.
 */
#pragma once
// Comparing vectors with a tolerance, with a readable message on failure.
#include "engine/math/MathUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace TestSupport {

inline std::string Show(const Engine::Vec3& v) {
    std::ostringstream text;
    text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return text.str();
}

inline ::testing::AssertionResult Near(const Engine::Vec3& actual, const Engine::Vec3& expected,
                                       float tolerance = 1e-4f) {
    // The tolerance applies to each component, not to the distance, and a difference equal to it
    // passes. A NaN component fails, because its comparison is false.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

} // namespace TestSupport
