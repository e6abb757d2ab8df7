// The frame driver hands the module clean vector registers, whatever the host left in them.
#include "tests/runtime/core_fixture.h"

#if defined(__x86_64__)
#include <cpuid.h>

namespace {

// Whether the processor reports which register states are in use (XGETBV with ECX = 1), and AVX.
bool can_observe_upper_halves(void) {
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) {
        return false;
    }
    return __get_cpuid_count(0x0d, 1, &a, &b, &c, &d) && (a & (1u << 2));
}

// Bit 2 of the in-use states: the upper halves of the vector registers.
bool upper_halves_in_use(void) {
    unsigned lo, hi;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return lo & (1u << 2);
}

// All ones in a 256-bit register and no vzeroupper after, as a host's own vector code may leave it
// (written out, since the compiler ends its own AVX functions with one).
void dirty_upper_halves(void) { asm volatile("vcmptrueps %%ymm1, %%ymm1, %%ymm1" ::: "xmm1"); }

int32_t g_dirty_frames = 0;
int32_t seen_by_module(void) {
    g_dirty_frames += upper_halves_in_use();
    return 0;
}
const RtModule kWatcher = {nullptr, seen_by_module, seen_by_module, nullptr, nullptr};

class VectorStateTest : public CoreTest {};

TEST_F(VectorStateTest, LoopAndPauseFramesStartWithCleanUpperHalves) {
    if (!can_observe_upper_halves()) {
        GTEST_SKIP() << "this processor does not report its vector register state";
    }
    g_dirty_frames = 0;
    rt_start(&kWatcher);
    for (const int32_t pause : {0, 1}) {
        if (pause) {
            rt_request_pause();
        }
        for (int32_t i = 0; i < 3; i++) {
            dirty_upper_halves();
            ASSERT_TRUE(upper_halves_in_use());
            EXPECT_EQ(rt_frame(), 1);
        }
    }
    EXPECT_EQ(rt_paused(), 1);
    EXPECT_EQ(g_dirty_frames, 0);
    rt_stop();
}

} // namespace
#endif
