#include "thresholds.h"

#include <gtest/gtest.h>

TEST(Thresholds, RejectsSelectionsWithoutFormula) {
    const k52::ThresholdInputs in;
    EXPECT_FALSE(k52::computeThresholdCandidates({2, 2, 3}, in));
    EXPECT_FALSE(k52::computeThresholdCandidates({0, 1, 1}, in));
    EXPECT_FALSE(k52::computeThresholdCandidates({4, 1, 1}, in));
    EXPECT_FALSE(k52::computeThresholdCandidates({1, 5, 1}, in));
    EXPECT_FALSE(k52::computeThresholdCandidates({1, 1, -1}, in));
}
