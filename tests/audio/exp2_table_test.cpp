// The synthesizer's power-of-two table against the exact function, over the pitch and filter range and beyond.
#include <gtest/gtest.h>
#include <math.h>
#include "runtime/audio/exp2_table.h"

namespace {

TEST(Exp2Table, WithinFewPartsInAHundredMillionEverywhere) {
    double worst = 0;
    // Steps that are not a fraction of the table's, so every place between two entries is met.
    for (double x = -40.0; x <= 40.0; x += 0.000731) {
        worst = fmax(worst, fabs(table_exp2(x) / exp2(x) - 1.0));
    }
    EXPECT_LT(worst, 3e-8);
    EXPECT_GT(worst, 0.0) << "an interpolated table is not exact between its entries";
}

TEST(Exp2Table, WholePowersAreExactAndFarArgumentsStayFinite) {
    for (int n = -60; n <= 60; n++) {
        EXPECT_EQ(table_exp2(n), ldexp(1.0, n)) << n;
    }
    EXPECT_EQ(table_exp2(-1e9), table_exp2(-1000.0));
    EXPECT_TRUE(isfinite(table_exp2(1e9)));
    EXPECT_GT(table_exp2(-1e9), 0.0);
}

// Just below a whole number the fraction rounds up to a whole octave: the last entry, not past it.
TEST(Exp2Table, FractionsThatRoundUpToAWholeOctaveStayInTheTable) {
    for (double x : {-1e-17, -3.0 - 1e-16, 5.0 - 1e-16}) {
        EXPECT_NEAR(table_exp2(x) / exp2(x), 1.0, 3e-8) << x;
    }
}

} // namespace
