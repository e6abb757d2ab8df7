// The random sequence, sine and cosine, and directions between points.
#include <cmath>
#include <vector>
#include "tests/runtime/core_fixture.h"

namespace {

// Checks the integer number functions against values worked out independently in 64-bit or
// floating-point arithmetic. The random sequence is one shared state that zol_rand advances, so
// its tests depend on how many values were drawn since the last zol_rands, rt_reset or
// rt_set_rand_state. Angles are counted in 628 steps to a turn, and sine and cosine are scaled by
// 256. A direction from zol_kkd goes through zol_kkd2rad to become an angle, whose sine is then
// the x step and whose cosine is the y step towards the target.
constexpr double kPi = 3.14159265358979323846;

// Takes the next n values in order and leaves the shared sequence n places further on, so calls
// whose result is dropped serve to move the position.
std::vector<int32_t> draw(int32_t n) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < n; i++) {
        out.push_back(zol_rand());
    }
    return out;
}

// ---- Random sequence ----------------------------------------------------------

TEST_F(CoreTest, RandomSequenceRestartsAtTheSamePoint) {
    const std::vector<int32_t> first = draw(50);
    draw(7);
    zol_rands();
    EXPECT_EQ(draw(50), first);
    // Moves off the position that the previous check ended on before rt_reset has to find the
    // start again.
    draw(3);
    rt_reset();
    EXPECT_EQ(draw(50), first);
}

TEST_F(CoreTest, RandomSequenceCanBeBranchedFromASavedPosition) {
    draw(11);
    const uint64_t saved = rt_rand_state();
    const std::vector<int32_t> ahead = draw(20);
    draw(5);
    rt_set_rand_state(saved);
    EXPECT_EQ(draw(20), ahead);
    EXPECT_NE(rt_rand_state(), saved);
}

TEST_F(CoreTest, RandomSequenceIsTheDocumentedGenerator) {
    uint64_t state = RT_RAND_SEED;
    for (int32_t i = 0; i < 1000; i++) {
        // Unsigned arithmetic wraps modulo 2^64, which the generator relies on.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Shifting by 33 leaves the upper 31 bits, so the value fits int32_t and can't be
        // negative.
        ASSERT_EQ(zol_rand(), static_cast<int32_t>(state >> 33)) << i;
    }
}

TEST_F(CoreTest, RandomValuesAreNonNegativeWithEvenLowBits) {
    int32_t by_eight[8] = {};
    int32_t by_1024[1024] = {};
    const int32_t n = 1 << 20;
    int32_t top_bit = 0;
    for (int32_t i = 0; i < n; i++) {
        const int32_t v = zol_rand();
        ASSERT_GE(v, 0);
        by_eight[v % 8]++;
        by_1024[v % 1024]++;
        top_bit |= v & 0x40000000;
    }
    EXPECT_NE(top_bit, 0); // all 31 bits are in use
    for (int32_t count : by_eight) {
        // With n = 1048576 a bucket expects 131072 values, give or take 2621.
        EXPECT_NEAR(count, n / 8, n / 8 / 50); // within 2 %
    }
    for (int32_t count : by_1024) {
        // Here a bucket expects 1024 values, give or take 204.
        EXPECT_NEAR(count, n / 1024, n / 1024 / 5); // within 20 %
    }
}

TEST_F(CoreTest, DrawsAreCountedPerFrameWithRecordingOnOrOff) {
    draw(5);
    EXPECT_EQ(rt_draws(), 5);
    rt_begin_frame();
    EXPECT_EQ(rt_draws(), 0);
    rt_set_recording(1);
    draw(3);
    // Restarting the sequence neither counts as a draw nor sets the count back, so 3 remains.
    zol_rands();
    zol_sin(3);
    EXPECT_EQ(rt_draws(), 3);
}

// ---- Sine and cosine ----------------------------------------------------------

TEST_F(CoreTest, SineAndCosineHitTheirExactValues) {
    // A quarter turn is 157 steps. Angles outside 0 to 627 wrap: -6280001 is 10000 turns and one
    // step back, so it gives the same -3 and 256 as -1.
    const struct {
        int32_t a, sin, cos;
    } cases[] = {
        {0, 0, 256},
        {157, 256, 0},
        {314, 0, -256},
        {471, -256, 0},
        {628, 0, 256},
        {-157, -256, 0},
        {-314, 0, -256},
        {79, 182, 180},
        {1, 3, 256},
        {100, 215, 138},
        {-1, -3, 256},
        {627, -3, 256},
        {6280, 0, 256},
        {-6280001, -3, 256},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(zol_sin(c.a), c.sin) << c.a;
        EXPECT_EQ(zol_cos(c.a), c.cos) << c.a;
    }
}

TEST_F(CoreTest, SineTableIsTheRoundedCurveOverAnyInt) {
    for (int32_t a = 0; a < RT_SIN_STEPS; a++) {
        const double exact = RT_SIN_SCALE * std::sin(2 * kPi * a / RT_SIN_STEPS);
        // Rounding to the nearest integer moves a value by at most one half.
        ASSERT_LE(std::fabs(zol_sin(a) - exact), 0.5) << a;
        ASSERT_EQ(zol_cos(a), zol_sin(a + 157)) << a;
        ASSERT_EQ(zol_sin(-a), -zol_sin(a)) << a;
        ASSERT_EQ(zol_sin(a + 314), -zol_sin(a)) << a;
    }
    const int32_t far[] = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 627, -629, 1000000007};
    for (int32_t a : far) {
        // The remainder takes the sign of the dividend, hence the second step: -629 % 628 is -1,
        // and adding 628 gives 627.
        const int32_t reduced = static_cast<int32_t>(((int64_t{a} % 628) + 628) % 628);
        EXPECT_EQ(zol_sin(a), zol_sin(reduced)) << a;
        EXPECT_EQ(zol_cos(a), zol_cos(reduced)) << a;
    }
}

// ---- Directions -----------------------------------------------------------------

TEST_F(CoreTest, DirectionsOfTheAxesAndDiagonals) {
    // Angle 0 points along +y, down the screen, and grows towards +x. Diagonals fall midway
    // between two steps and take the lower one: (9, 9) is 78.5 and gives 78. Equal points give 0.
    const struct {
        int32_t dx, dy, angle;
    } cases[] = {
        {0, 9, 0},
        {9, 0, 157},
        {0, -9, 314},
        {-9, 0, 471},
        {9, 9, 78},
        {9, -9, 235},
        {-9, -9, 392},
        {-9, 9, 549},
        {0, 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(zol_kkd(100, 100, 100 + c.dx, 100 + c.dy), c.angle) << c.dx << "," << c.dy;
        EXPECT_EQ(zol_kkd2rad(zol_kkd(100, 100, 100 + c.dx, 100 + c.dy)), c.angle);
    }
}

// The step (sin a, cos a) must head for point 2: its angle within half a
// step (plus the slack of the rounded boundaries) of the true direction.
void expect_heads_for(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    // The coordinates must fit int32_t for these casts; they arrive as int64_t so that the
    // differences below can't overflow.
    const int32_t a = zol_kkd2rad(zol_kkd(
        static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2), static_cast<int32_t>(y2)));
    ASSERT_GE(a, 0);
    ASSERT_LT(a, RT_SIN_STEPS);
    const double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
    // The arguments of atan2 are swapped, dx first, to measure from +y towards +x.
    const double truth = std::atan2(dx, dy) * RT_SIN_STEPS / (2 * kPi);
    double error = std::fmod(std::fabs(truth - a), RT_SIN_STEPS);
    // Takes the shorter way round the turn: an angle of 627 against a true 0.4 differs by 626.6,
    // which becomes 1.4.
    error = std::min(error, RT_SIN_STEPS - error);
    ASSERT_LE(error, 0.5 + 1e-6) << x1 << "," << y1 << " -> " << x2 << "," << y2 << " gave " << a;
    ASSERT_GT(dx * zol_sin(a) + dy * zol_cos(a), 0) << "step leads away";
}

TEST_F(CoreTest, DirectionsLeadTowardsTheTargetAllRound) {
    for (int32_t dy = -60; dy <= 60; dy++) {
        for (int32_t dx = -60; dx <= 60; dx++) {
            // A zero offset has no direction, and its zero product would fail the last check.
            if (dx || dy) {
                expect_heads_for(120, 160, 120 + dx, 160 + dy);
            }
        }
    }
}

TEST_F(CoreTest, DirectionsOfHugeOffsets) {
    const int64_t lo = INT32_MIN, hi = INT32_MAX;
    expect_heads_for(lo, lo, hi, hi);
    expect_heads_for(hi, lo, lo, hi);
    expect_heads_for(hi, hi, lo, lo);
    expect_heads_for(lo, 0, hi, 1);
    expect_heads_for(0, lo, 1, hi);
    expect_heads_for(lo, lo, hi, lo + 1);
    expect_heads_for(0, 0, 1000000000, -7);
    expect_heads_for(hi, 0, lo, 2000000000);
    EXPECT_EQ(zol_kkd(lo, 5, hi, 5), 157);
    EXPECT_EQ(zol_kkd(5, hi, 5, lo), 314);
}

TEST_F(CoreTest, DirectionCodeToAngleTakesAnyInt) {
    const int32_t codes[] = {0, 627, 628, -1, -628, 1256, INT32_MIN, INT32_MAX};
    for (int32_t code : codes) {
        const int32_t want = static_cast<int32_t>(((int64_t{code} % 628) + 628) % 628);
        EXPECT_EQ(zol_kkd2rad(code), want) << code;
    }
    EXPECT_EQ(zol_kkd2rad(-1), 627);
}

} // namespace
