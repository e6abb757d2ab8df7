// Which set of keyed-copy kernels the sheet copies and the shown frame use: the fastest the processor has, or the one
// a test or benchmark asks for.
#include "runtime/core/keyed_copy.h"

namespace {

// The set behind each path where this build has it, else null.
const KeyedCopy *built(RtCopyPath path) {
    switch (path) {
    case RT_COPY_PLAIN: return &kPlainCopy;
#if TALVEN_COPY_X86
    case RT_COPY_SSE2: return &kSse2Copy;
    case RT_COPY_AVX2: return &kAvx2Copy;
    case RT_COPY_AVX512: return &kAvx512Copy;
#endif
#if TALVEN_COPY_WASM
    case RT_COPY_WASM_SIMD: return &kWasmCopy;
#endif
    default: return nullptr;
    }
}

bool processor_has(RtCopyPath path) {
#if TALVEN_COPY_X86
    __builtin_cpu_init();
    if (path == RT_COPY_AVX2) {
        return __builtin_cpu_supports("avx2");
    }
    if (path == RT_COPY_AVX512) {
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
    }
#endif
    (void)path;
    return true;
}

RtCopyPath best_path(void) {
    for (int32_t p = RT_COPY_PATH_COUNT - 1; p > RT_COPY_PLAIN; p--) {
        if (rt_copy_path_supported(static_cast<RtCopyPath>(p))) {
            return static_cast<RtCopyPath>(p);
        }
    }
    return RT_COPY_PLAIN;
}

RtCopyPath g_path = RT_COPY_PATH_COUNT; // chosen on first use

} // namespace

const KeyedCopy *g_keyed_copy = nullptr;

int32_t rt_copy_path_supported(RtCopyPath path) { return built(path) && processor_has(path); }

RtCopyPath rt_copy_path(void) {
    if (!g_keyed_copy) {
        g_path = best_path();
        g_keyed_copy = built(g_path);
    }
    return g_path;
}

int32_t rt_set_copy_path(RtCopyPath path) {
    if (!rt_copy_path_supported(path)) {
        return 0;
    }
    g_path = path;
    g_keyed_copy = built(path);
    return 1;
}

const char *rt_copy_path_name(RtCopyPath path) {
    switch (path) {
    case RT_COPY_PLAIN: return "plain";
    case RT_COPY_SSE2: return "sse2";
    case RT_COPY_AVX2: return "avx2";
    case RT_COPY_AVX512: return "avx512";
    case RT_COPY_WASM_SIMD: return "wasm-simd";
    default: return "unknown";
    }
}

const KeyedCopy &keyed_copy_chosen(void) {
    rt_copy_path();
    return *g_keyed_copy;
}
