// SPDX-License-Identifier: Apache-2.0
#include "calc/ratiofigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using k52::ratioFigure;

// A ratio as k52-screen's columns show it is never below the ratio and at most 0.1 % above it;
// tests/calc/ratiofigure_test.cpp checks the figures exactly.
TEST(Ratio, NeverUnderstates) {
    for (double ratio = 1e-5; ratio < 1e5; ratio *= 1.000731) {
        const std::string text = ratioFigure(ratio, 1.0, ratio < 1.0, '.');
        const double printed = std::stod(text);
        EXPECT_GE(printed, ratio * (1 - 1e-12)) << ratio;
        EXPECT_LE(printed, ratio * 1.001 + 1e-300) << ratio;
    }
}

} // namespace
