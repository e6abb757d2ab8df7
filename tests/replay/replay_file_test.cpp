// The replay file: what is written reads back the same; another format or version, a cut or a
// damaged file is refused with a reason and leaves the replay being read untouched.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>
#include "runtime/replay/replay.h"
#include "tests/support/scratch_dir.h"

namespace {

Replay sample(void) {
    Replay r;
    r.game_version = replay_game_version();
    r.start = BattleStart{1, 1, 0, 1, 123456};
    r.before = ReplayFrame{1, -7, 400, 0};
    r.recorded_at = 1773480413;
    r.score = 98760;
    r.level = 9;
    for (int32_t i = 0; i < 500; ++i)
        r.frames.push_back({1, 100 + i % 37, 200, 0});                 // steering
    r.frames.insert(r.frames.end(), 300, ReplayFrame{0, 136, 200, 0}); // a still stretch
    r.frames.push_back({0, 136, 200, 1});                              // a pause
    r.frames.push_back({1, INT32_MIN, INT32_MAX, 0});                  // extremes
    r.frames.push_back({1, INT32_MAX, INT32_MIN, 1});
    return r;
}

void expect_equal(const Replay &a, const Replay &b) {
    EXPECT_EQ(a.game_version, b.game_version);
    EXPECT_EQ(memcmp(&a.start, &b.start, sizeof a.start), 0);
    EXPECT_EQ(memcmp(&a.before, &b.before, sizeof a.before), 0);
    EXPECT_EQ(a.recorded_at, b.recorded_at);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.level, b.level);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i) {
        ASSERT_EQ(memcmp(&a.frames[i], &b.frames[i], sizeof a.frames[i]), 0) << "frame " << i;
    }
}

// The bytes with their checksum made right again, so a check further in is what refuses them.
std::vector<uint8_t> resealed(std::vector<uint8_t> bytes) {
    const uint32_t crc = static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size() - 4)));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return bytes;
}

} // namespace

TEST(ReplayFile, EncodesAndDecodesEveryField) {
    const Replay r = sample();
    const std::vector<uint8_t> bytes = replay_encode(r);
    // A still stretch is one run (its count in two bytes, flags, two steps), and a step of a few
    // pixels takes a byte.
    Replay shorter = r;
    shorter.frames.erase(shorter.frames.begin() + 500, shorter.frames.begin() + 800);
    EXPECT_LE(bytes.size() - replay_encode(shorter).size(), 5u);
    EXPECT_LE(bytes.size(), 500u * 4 + 200);
    Replay back;
    std::string why;
    ASSERT_TRUE(replay_decode(bytes.data(), bytes.size(), &back, &why)) << why;
    expect_equal(r, back);
}

TEST(ReplayFile, ForeignDamagedAndCutFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = replay_encode(sample());
    const size_t version_at = 8 + 2;
    std::vector<uint8_t> other_version = good;
    other_version[version_at + 1] = '9'; // "1.0.0" becomes "9.0.0"
    std::vector<uint8_t> other_format = good;
    other_format[8] = 2;
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    std::vector<uint8_t> too_many_frames = good; // the frame count in the header is one higher
    const size_t count_at = version_at + 1 + strlen(replay_game_version()) + 5 * 4 + 9 + 8 + 8;
    too_many_frames[count_at] += 1;
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        const char *mentions;
    };
    const Case cases[] = {
        {"empty", {}, "not a replay"},
        {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0}, "not a replay"},
        {"another format", other_format, "format 2"},
        {"another version", resealed(other_version), "recorded by Talven 9.0.0"},
        {"a bit flipped", flipped, "damaged"},
        {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), "damaged"},
        {"cut to the header", std::vector<uint8_t>(good.begin(), good.begin() + 12), "cut short"},
        {"frames that do not add up", resealed(too_many_frames), "do not add up"},
    };
    for (const Case &c : cases) {
        Replay kept = sample();
        kept.score = 42;
        std::string why;
        EXPECT_FALSE(replay_decode(c.bytes.data(), c.bytes.size(), &kept, &why)) << c.name;
        EXPECT_NE(why.find(c.mentions), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(kept.score, 42u) << c.name;
    }
}

TEST(ReplayFile, FilesRoundTripAndAMissingOneIsNamed) {
    ScratchDir scratch("talven-replayfile");
    ASSERT_TRUE(scratch.made());
    const std::string path = scratch.path() + "/a.replay";
    std::string why;
    ASSERT_TRUE(replay_write_file(path, sample(), &why)) << why;
    Replay back;
    ASSERT_TRUE(replay_read_file(path, &back, &why)) << why;
    expect_equal(sample(), back);
    EXPECT_FALSE(replay_read_file(scratch.path() + "/none.replay", &back, &why));
    EXPECT_NE(why.find("none.replay"), std::string::npos) << why;
    EXPECT_FALSE(replay_write_file(scratch.path() + "/no/such/dir.replay", sample(), &why));
    EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
}

// A pipe given as a replay is refused at once; a link at the target is not written through.
TEST(ReplayFile, PipesAreNotWaitedOnAndLinksNotWrittenThrough) {
    ScratchDir scratch("talven-replayfile");
    ASSERT_TRUE(scratch.made());
    const std::string pipe = scratch.path() + "/pipe.replay", link = scratch.path() + "/link.replay";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string why;
    Replay back;
    EXPECT_FALSE(replay_read_file(pipe, &back, &why));
    EXPECT_NE(why.find("it is not a regular file"), std::string::npos) << why;
    ASSERT_EQ(symlink("elsewhere", link.c_str()), 0);
    EXPECT_FALSE(replay_write_file(link, sample(), &why));
    EXPECT_NE(why.find("it is a link, not a regular file"), std::string::npos) << why;
    struct stat st;
    EXPECT_EQ(lstat((scratch.path() + "/elsewhere").c_str(), &st), -1) << "nothing written through the link";
}

// Every header field a game could not have recorded, resealed so that only its range refuses it.
TEST(ReplayFile, ImpossibleHeaderValuesAreRefusedAndNamed) {
    const std::vector<uint8_t> good = replay_encode(sample());
    const size_t settings_at = 8 + 2 + 1 + strlen(replay_game_version());
    auto patched = [&](size_t at, size_t width, uint64_t value) {
        std::vector<uint8_t> bytes = good;
        for (size_t i = 0; i < width; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return resealed(bytes);
    };
    struct Case {
        const char *field;
        size_t at, width;
        uint64_t value;
    };
    const Case cases[] = {
        {"sound 2", settings_at, 4, 2},
        {"sound -1", settings_at, 4, 0xFFFFFFFF},
        {"input -1", settings_at + 4, 4, 0xFFFFFFFF},
        {"input 2", settings_at + 4, 4, 2},
        {"guide 7", settings_at + 8, 4, 7},
        {"quick retry 9", settings_at + 12, 4, 9},
        {"high score 100000000", settings_at + 16, 4, 100000000},
        {"pressed 2", settings_at + 20, 1, 2},
        {"recorded at -1", settings_at + 29, 8, UINT64_MAX},
        {"score 100000000", settings_at + 37, 4, 100000000},
        {"level 16", settings_at + 41, 4, 16},
        {"level -1", settings_at + 41, 4, 0xFFFFFFFF},
        {"frames 0", settings_at + 45, 4, 0},
        {"frames 16777217", settings_at + 45, 4, REPLAY_FRAMES_MAX + 1},
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> bytes = patched(c.at, c.width, c.value);
        Replay back;
        std::string why;
        EXPECT_FALSE(replay_decode(bytes.data(), bytes.size(), &back, &why)) << c.field;
        EXPECT_NE(why.find(std::string("impossible: ") + c.field + " "), std::string::npos) << c.field << ": " << why;
    }
    // The highest values a game can record still read.
    Replay top = sample();
    top.start.hiscore = 99999999;
    top.score = 99999999;
    top.level = 15;
    const std::vector<uint8_t> bytes = replay_encode(top);
    Replay back;
    std::string why;
    EXPECT_TRUE(replay_decode(bytes.data(), bytes.size(), &back, &why)) << why;
}

// A version field holding control bytes reaches the message as \xNN, whole: no escape sequence,
// bell or NUL is sent to the terminal, and the text does not stop at the NUL.
TEST(ReplayFile, ControlBytesInTheVersionAreShownEscaped) {
    Replay r = sample();
    r.game_version = std::string("\x1b[31mred\a\0tail", 14);
    const std::vector<uint8_t> bytes = replay_encode(r);
    Replay back;
    std::string why;
    EXPECT_FALSE(replay_decode(bytes.data(), bytes.size(), &back, &why));
    EXPECT_NE(why.find("recorded by Talven \\x1B[31mred\\x07\\x00tail; this is Talven"), std::string::npos) << why;
    for (char c : why)
        EXPECT_TRUE(c >= 32 && c < 127) << "a raw byte " << int(c) << " in: " << why;
}
