// The text parsers on damaged input: any bytes give a clean result, never a crash or a stray write.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "runtime/assets/asset_parse.h"

namespace {

// Feeds made-up text, damaged copies of real asset files and a few exact cases to parse_sheet and
// parse_palette. The generator starts from fixed seeds, so a failing round comes back on the next
// run. A refused text must leave a message that begins with the file name. Buffers filled with
// 0xAB beyond their real size reveal writes past the end.
struct Lcg {
    uint32_t state;
    uint32_t next(void) { return state = state * 1664525u + 1013904223u; }
};

// Bytes drawn mostly from the characters the formats use, so the parsers get deep into a file.
std::string garbage(Lcg *rng, size_t length) {
    static const char alphabet[] = "sheet key cell flip 0123456789 #.\n\n\r\t-abcxyz";
    std::string out;
    for (size_t i = 0; i < length; i++) {
        // The lowest bit of this generator just alternates, so the low bits are shifted out.
        uint32_t r = rng->next() >> 8;
        // About one in eight is an arbitrary byte, the rest come from the alphabet: r = 16 gives
        // byte 2, r = 17 gives alphabet[2], 'e'. The -1 leaves out the terminating zero.
        out.push_back(r % 8 == 0 ? static_cast<char>(r >> 3) : alphabet[(r >> 3) % (sizeof alphabet - 1)]);
    }
    return out;
}

} // namespace

TEST(AssetParsers, SurviveArbitraryBytes) {
    std::vector<uint8_t> sheets(2 * ASSET_SHEET_BYTES + 64, 0xAB);
    std::vector<uint8_t> palette(ASSET_PALETTE_BYTES + 64, 0xAB);
    uint8_t defined[256 + 16];
    memset(defined, 0xAB, sizeof defined);
    auto *sheet_rows = reinterpret_cast<uint8_t(*)[ASSET_SHEET_BYTES]>(sheets.data());
    Lcg rng = {12345};
    char msg[128];
    for (int32_t round = 0; round < 2000; round++) {
        // Lengths run from 0 to 599, so empty input is covered too.
        const std::string text = garbage(&rng, rng.next() % 600);
        // Emptied each time, so a refusal that writes no message fails the check instead of
        // passing on an old one.
        msg[0] = '\0';
        if (!parse_sheet("g.txt", text.data(), text.size(), sheet_rows, msg, sizeof msg)) {
            EXPECT_EQ(strncmp(msg, "g.txt:", 6), 0) << msg;
        }
        msg[0] = '\0';
        if (!parse_palette("p.txt", text.data(), text.size(), palette.data(), defined, msg, sizeof msg)) {
            EXPECT_EQ(strncmp(msg, "p.txt:", 6), 0) << msg;
        }
    }
    // The guard bytes past the end of each buffer are untouched.
    for (size_t i = 2 * ASSET_SHEET_BYTES; i < sheets.size(); i++)
        EXPECT_EQ(sheets[i], 0xAB);
    for (size_t i = ASSET_PALETTE_BYTES; i < palette.size(); i++)
        EXPECT_EQ(palette[i], 0xAB);
    for (size_t i = 256; i < sizeof defined; i++)
        EXPECT_EQ(defined[i], 0xAB);
}

TEST(AssetParsers, AcceptLongNamesAndTextWithoutAFinalNewline) {
    std::vector<uint8_t> sheets(2 * ASSET_SHEET_BYTES, 0);
    auto *sheet_rows = reinterpret_cast<uint8_t(*)[ASSET_SHEET_BYTES]>(sheets.data());
    // The key maps 'x' to colour 9, and the last line, with no newline, paints a 1 by 1 cell at
    // column 255, row 255. The 200-letter name is longer than msg.
    const std::string text = "sheet 0\nkey x 9\ncell " + std::string(200, 'n') + " 255 255 1 1\nx";
    char msg[128] = "";
    ASSERT_EQ(parse_sheet("t.txt", text.data(), text.size(), sheet_rows, msg, sizeof msg), 1) << msg;
    // 255 * 256 + 255 = 65535, the last pixel of sheet 0.
    EXPECT_EQ(sheets[255 * 256 + 255], 9);
}

TEST(AssetParsers, SurviveDamagedCopiesOfTheRealFiles) {
    std::vector<uint8_t> sheets(2 * ASSET_SHEET_BYTES + 64, 0xAB);
    auto *sheet_rows = reinterpret_cast<uint8_t(*)[ASSET_SHEET_BYTES]>(sheets.data());
    Lcg rng = {777};
    for (const char *name : {"enemies.txt", "font.txt", "palette.txt"}) {
        std::string original;
        FILE *f = fopen((std::string(TALVEN_ASSET_DIR) + "/" + name).c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        char chunk[4096];
        size_t got;
        while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
            original.append(chunk, got);
        fclose(f);
        int32_t failures = 0;
        for (int32_t round = 0; round < 200; round++) {
            std::string text = original;
            // One to four characters are overwritten per round, always starting from the intact
            // original.
            const int32_t edits = 1 + static_cast<int32_t>(rng.next() % 4);
            for (int32_t e = 0; e < edits; e++) {
                const size_t at = (rng.next() >> 4) % text.size();
                const char pick[] = "0123456789 \n.#9-x";
                text[at] = pick[(rng.next() >> 8) % (sizeof pick - 1)];
            }
            // About one round in eight also cuts the text at a random point, possibly to nothing.
            text.resize((rng.next() >> 4) % 8 == 0 ? (rng.next() >> 4) % text.size() : text.size());
            char msg[128] = "";
            uint8_t palette[ASSET_PALETTE_BYTES];
            // Compared as a std::string, since == on two char pointers would compare addresses.
            const int32_t ok = std::string(name) == "palette.txt"
                                   ? parse_palette(name, text.data(), text.size(), palette, nullptr, msg, sizeof msg)
                                   : parse_sheet(name, text.data(), text.size(), sheet_rows, msg, sizeof msg);
            if (!ok) {
                failures++;
                EXPECT_EQ(strncmp(msg, name, strlen(name)), 0) << msg;
            }
        }
        // A single round may well pass, as a digit replaced by another digit can still be valid,
        // but 200 rounds without a refusal would mean damage goes unnoticed.
        EXPECT_GT(failures, 0) << name << ": damage should be caught at least sometimes";
    }
    for (size_t i = 2 * ASSET_SHEET_BYTES; i < sheets.size(); i++)
        EXPECT_EQ(sheets[i], 0xAB);
}

// Words of a file that reach a message show their control bytes as \xNN, never raw.
TEST(AssetParsers, ControlBytesInMessagesAreEscaped) {
    std::vector<uint8_t> sheets(2 * ASSET_SHEET_BYTES, 0);
    auto *sheet_rows = reinterpret_cast<uint8_t(*)[ASSET_SHEET_BYTES]>(sheets.data());
    std::vector<uint8_t> palette(ASSET_PALETTE_BYTES, 0);
    uint8_t defined[256];
    struct Case {
        bool sheet;
        std::string text, says;
    };
    // Both texts begin with the escape byte 0x1B, and \a is byte 7, so the messages must spell
    // them as \x1B and \x07 with capital hex digits.
    const Case cases[] = {
        {true, "sheet 0\n\x1b[31msprite\a a\n", "unknown directive \"\\x1B[31msprite\\x07\""},
        {false, "\x1b]0;title\x07 1 2 3\n", "index \"\\x1B]0;title\\x07\" is not 0 to 255"},
    };
    for (const Case &c : cases) {
        char msg[256] = "";
        const int32_t ok =
            c.sheet ? parse_sheet("t.txt", c.text.data(), c.text.size(), sheet_rows, msg, sizeof msg)
                    : parse_palette("p.txt", c.text.data(), c.text.size(), palette.data(), defined, msg, sizeof msg);
        EXPECT_EQ(ok, 0);
        EXPECT_NE(std::string(msg).find(c.says), std::string::npos) << msg;
        // Only 32 to 126 may appear. Where char is signed, bytes from 128 up are negative and fail
        // the first comparison.
        for (const char *p = msg; *p; p++)
            EXPECT_TRUE(*p >= 32 && *p < 127) << "a raw byte in: " << msg;
    }
}
