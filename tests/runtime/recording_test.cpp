// The call recording: what is noted, its text form and its hash.
#include <string>
#include <vector>
#include "tests/runtime/core_fixture.h"

namespace {

// Turns the frame's recorded calls into text and compares lists, counts and hashes with expected
// ones. Recording must be switched on before the calls; zol_ calls then add records, rt_calls
// gives the array with its length, and rt_begin_frame empties it. Text comes from rt_format_call,
// which cuts at the buffer size: the longest line tested, eight times INT32_MIN, takes 107
// characters, so 160 bytes hold it. The hash runs over operation, argument and result bytes, and
// can be carried on from one frame to the next.
std::vector<std::string> recorded(void) {
    size_t n = 0;
    const RtCall *calls = rt_calls(&n);
    std::vector<std::string> out;
    for (size_t i = 0; i < n; i++) {
        char line[160];
        rt_format_call(&calls[i], line, sizeof line);
        out.emplace_back(line);
    }
    return out;
}

// One call of every operation, with results where they have one.
void call_everything(void) {
    int32_t p, x, y, dx, dy, size;
    // A new operation needs a call here at the place of its code and a line in the expected list,
    // because the test wants exactly RT_OP_COUNT records.
    zol_putSP(0, 8, 8, 8, 8, 8, 3);
    zol_putSPM(1, 0, 0, 16, 16, -4, 5, 255);
    zol_putBG(0, 184, 112, 16, 16, 0, 0);
    zol_putBG2(0, 1, 2, 3, 4, 5, 6);
    zol_boxSP(80, 120, 160, 216, 110);
    zol_boxfSP(0, 0, 240, 320, 6);
    zol_boxBG(1, 2, 3, 4, 5);
    zol_boxfBG(-1, -2, -3, -4, -5);
    zol_lineSP(90, 142, 148, 142, 63);
    zol_pixelSP(7, 8, 9);
    zol_circleSP(100, 50, 12, 40);
    zol_clear(16);
    zol_eff(17);
    zol_effstopA();
    zol_bstop();
    zol_setmute(1);
    zol_setPause(0);
    // Output pointers don't appear in the text; this call is noted as zol_touch()=1, with the
    // pressed state as its result.
    zol_touch(&p, &x, &y, &dx, &dy);
    zol_rand();
    zol_rands();
    zol_sin(157);
    zol_cos(-1);
    zol_kkd(0, 0, 5, 0);
    zol_kkd2rad(-1);
    // The recorded result is the size of the data, 4 for the demo set by the test.
    zol_getdata(0, &size);
}

TEST_F(CoreTest, RecordingListsEveryCallInItsTextForm) {
    static const uint8_t demo[4] = {};
    rt_set_demo(demo, sizeof demo);
    rt_set_touch(1, 30, 40);
    // Must come after rt_set_touch, so that the touch is in force when zol_touch is called, and
    // before the calls, since it would clear their records.
    rt_begin_frame();
    rt_set_recording(1);
    call_everything();
    char first[16];
    // One generator step from the seed gives the value that the first zol_rand should return. An
    // earlier draw in this test would make the two differ.
    uint64_t state = RT_RAND_SEED * 6364136223846793005ull + 1442695040888963407ull;
    std::snprintf(first, sizeof first, "%d", static_cast<int32_t>(state >> 33));
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{
                  "zol_putSP(0,8,8,8,8,8,3)",
                  "zol_putSPM(1,0,0,16,16,-4,5,255)",
                  "zol_putBG(0,184,112,16,16,0,0)",
                  "zol_putBG2(0,1,2,3,4,5,6)",
                  "zol_boxSP(80,120,160,216,110)",
                  "zol_boxfSP(0,0,240,320,6)",
                  "zol_boxBG(1,2,3,4,5)",
                  "zol_boxfBG(-1,-2,-3,-4,-5)",
                  "zol_lineSP(90,142,148,142,63)",
                  "zol_pixelSP(7,8,9)",
                  "zol_circleSP(100,50,12,40)",
                  "zol_clear(16)",
                  "zol_eff(17)",
                  "zol_effstopA()",
                  "zol_bstop()",
                  "zol_setmute(1)",
                  "zol_setPause(0)",
                  "zol_touch()=1",
                  std::string("zol_rand()=") + first,
                  "zol_rands()",
                  "zol_sin(157)=256",
                  "zol_cos(-1)=256",
                  "zol_kkd(0,0,5,0)=157",
                  "zol_kkd2rad(-1)=627",
                  "zol_getdata(0)=4",
              }));
    size_t n = 0;
    const RtCall *calls = rt_calls(&n);
    // Together with the loop below this shows that the calls cover the operation codes without gap
    // or repeat.
    ASSERT_EQ(n, static_cast<size_t>(RT_OP_COUNT));
    for (size_t i = 0; i < n; i++) {
        EXPECT_EQ(int{calls[i].op}, static_cast<int>(i)); // the list above is in operation-code order
    }
}

TEST_F(CoreTest, RecordingIsOffByDefaultAndClearedEachFrame) {
    zol_pixelSP(1, 1, 1);
    zol_rand();
    // Starts from a wrong count to show that rt_calls writes 0 when nothing was recorded.
    size_t n = 99;
    rt_calls(&n);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(sprite(1, 1), 1); // the call still drew
    rt_set_recording(1);
    zol_pixelSP(1, 1, 1);
    rt_calls(&n);
    EXPECT_EQ(n, 1u);
    rt_begin_frame();
    rt_calls(&n);
    EXPECT_EQ(n, 0u);
    // Switching off takes effect at once: the zol_eff after it is not noted.
    rt_set_recording(0);
    zol_eff(1);
    rt_calls(&n);
    EXPECT_EQ(n, 0u);
}

TEST_F(CoreTest, FormatTruncatesLikeSnprintf) {
    rt_set_recording(1);
    zol_putSPM(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN);
    size_t n = 0;
    const RtCall *call = rt_calls(&n);
    ASSERT_EQ(n, 1u);
    const std::string full = "zol_putSPM(" + std::string("-2147483648,-2147483648,-2147483648,-2147483648,") +
                             "-2147483648,-2147483648,-2147483648,-2147483648)";
    char big[160], small[8];
    EXPECT_EQ(rt_format_call(call, big, sizeof big), static_cast<int32_t>(full.size()));
    EXPECT_EQ(std::string(big), full);
    // The return value is the full length, 107, not the number of characters that fitted.
    EXPECT_EQ(rt_format_call(call, small, sizeof small), static_cast<int32_t>(full.size()));
    // Eight bytes hold seven characters and the terminator.
    EXPECT_EQ(std::string(small), "zol_put");
    // With no buffer and size 0 the call just measures the text.
    EXPECT_EQ(rt_format_call(call, nullptr, 0), static_cast<int32_t>(full.size()));
    // RT_OP_COUNT lies one past the last code, so it has no name of its own.
    EXPECT_STREQ(rt_op_name(RT_OP_COUNT), "zol_unknown");
}

// FNV-1a written out from its definition, over the documented byte layout.
uint64_t reference_hash(uint64_t hash, const std::vector<uint8_t> &bytes) {
    for (uint8_t b : bytes) {
        // The exclusive or comes before the multiplication; the other order would be FNV-1, with
        // different values. The product wraps modulo 2^64.
        hash = (hash ^ b) * 1099511628211ull;
    }
    return hash;
}

void append_word(std::vector<uint8_t> &bytes, int32_t v) {
    for (int32_t i = 0; i < 4; i++) {
        // Low byte first: -2 gives FE FF FF FF. The cast to unsigned makes the shift bring in
        // zeros rather than sign bits.
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
}

TEST_F(CoreTest, HashCoversOperationsArgumentsAndResults) {
    rt_set_recording(1);
    zol_pixelSP(1, -2, 3);
    zol_sin(157);
    zol_effstopA();
    // A record is one byte for the operation, then four for each argument, then four for the
    // result if there is one. These three calls make 13 + 9 + 1 = 23 bytes.
    std::vector<uint8_t> bytes = {RT_OP_PIXELSP};
    append_word(bytes, 1);
    append_word(bytes, -2);
    append_word(bytes, 3);
    bytes.push_back(RT_OP_SIN);
    append_word(bytes, 157);
    append_word(bytes, 256);
    bytes.push_back(RT_OP_EFFSTOPA);
    const uint64_t hash = rt_calls_hash(RT_HASH_BASIS);
    EXPECT_EQ(hash, reference_hash(RT_HASH_BASIS, bytes));
    EXPECT_EQ(rt_calls_hash(hash), reference_hash(hash, bytes)); // chains from any seed
    rt_begin_frame();
    EXPECT_EQ(rt_calls_hash(hash), hash); // a frame without calls leaves the chain as it was
}

// The reference is FNV-1a itself: its published values for "" and "a" from RT_HASH_BASIS.
TEST(HashReference, IsFnv1aFromTheStandardBasis) {
    EXPECT_EQ(reference_hash(RT_HASH_BASIS, {}), 0xcbf29ce484222325ull);
    EXPECT_EQ(reference_hash(RT_HASH_BASIS, {'a'}), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(reference_hash(RT_HASH_BASIS, {'f', 'o', 'o', 'b', 'a', 'r'}), 0x85944171f73967e8ull);
}

TEST_F(CoreTest, HashTellsApartOrderArgumentsAndResults) {
    // Hashes one frame holding the given calls. A new frame drops earlier records, and zol_rands
    // restarts the sequence so that draws give the same results in each run. As recording is
    // already on by then, zol_rands is part of every hash made here.
    auto hash_of = [](auto calls) {
        rt_begin_frame();
        rt_set_recording(1);
        zol_rands();
        calls();
        return rt_calls_hash(RT_HASH_BASIS);
    };
    const uint64_t base = hash_of([] {
        zol_pixelSP(1, 2, 3);
        zol_eff(1);
    });
    EXPECT_EQ(base, hash_of([] {
                  zol_pixelSP(1, 2, 3);
                  zol_eff(1);
              }));
    EXPECT_NE(base, hash_of([] {
                  zol_eff(1);
                  zol_pixelSP(1, 2, 3);
              }));
    EXPECT_NE(base, hash_of([] {
                  zol_pixelSP(1, 2, 4);
                  zol_eff(1);
              }));
    EXPECT_NE(base, hash_of([] {
                  zol_pixelSP(1, 2, 3);
                  zol_eff(1);
                  zol_bstop();
              }));
    // Same argument, but both the operation and the result differ: 3 for the sine and 256 for the
    // cosine.
    EXPECT_NE(hash_of([] { zol_sin(1); }), hash_of([] { zol_cos(1); }));
    EXPECT_NE(hash_of([] { zol_rand(); }), hash_of([] {
                  zol_rand();
                  zol_rand();
              }));
    // With no calls of its own, the frame still holds the one byte for zol_rands.
    EXPECT_EQ(hash_of([] {}), reference_hash(RT_HASH_BASIS, {RT_OP_RANDS}));
}

} // namespace
