// Whole runs of talven-headless: exit codes and messages, the files it writes, and repeatability.
#include <fstream>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <set>
#include <sstream>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/wait.h>
#include "tests/headless/runner_fixture.h"
#include "tests/support/gif_playback.h"

namespace {

// Runs the built program as a shell would and judges it from outside: its exit status, its two
// output streams and the files it leaves. A test first writes its inputs into the scratch
// directory, then calls run, whose arguments name files relative to that directory, and reads the
// results back through path. Header fields are decoded by the byte helpers, big-endian for PNG and
// little-endian for WAV, while libpng and giflib decode whole pictures.
uint32_t be32(const std::string &s, size_t at) {
    return (uint32_t)(uint8_t)s[at] << 24 | (uint32_t)(uint8_t)s[at + 1] << 16 | (uint32_t)(uint8_t)s[at + 2] << 8 |
           (uint8_t)s[at + 3];
}

// Each char passes through uint8_t first, since a signed char of 0x80 or more would spread its
// sign over the higher bits. Bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100. The caller must
// make sure that at + 3 is inside the string.
uint32_t le32(const std::string &s, size_t at) {
    return (uint8_t)s[at] | (uint32_t)(uint8_t)s[at + 1] << 8 | (uint32_t)(uint8_t)s[at + 2] << 16 |
           (uint32_t)(uint8_t)s[at + 3] << 24;
}

uint16_t le16(const std::string &s, size_t at) { return (uint16_t)((uint8_t)s[at] | (uint8_t)s[at + 1] << 8); }

TEST_F(Runner, ErrorsExitTwoWithAMessage) {
    write("bad.txt", "10 up\n# fine\n5 down 10\n");
    // A valid script, so that the other fault in a case is the one reported. The last case also
    // uses it as a plain file standing where the data directory should go.
    write("good.txt", "3 up\n");
    struct Case {
        const char *args, *message;
    } cases[] = {
        {"--bogus", "talven-headless: unknown option '--bogus' (try --help)\n"},
        {"--frames", "talven-headless: --frames needs a value (try --help)\n"},
        {"--data-dir d --script bad.txt", "talven-headless: bad.txt:3: expected '<count> down X Y'\n"},
        {"--data-dir d --script missing.txt", "talven-headless: cannot read script missing.txt: No such file"},
        {"--data-dir d --script good.txt --score nothere.dat", "talven-headless: cannot read "},
        {"--data-dir d --script good.txt --demo nothere.bin", "talven-headless: cannot read "},
        {"--data-dir d", "talven-headless: nothing to run"},
        {"--data-dir d --frames 10 --png 10:a.png", "talven-headless: --png frame 10 is past the last frame"},
        {"--data-dir d --frames 2 --png 1:nodir/a.png", "talven-headless: cannot write "},
        {"--data-dir good.txt --frames 2", "talven-headless: cannot make the data directory: "},
    };
    for (const Case &c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        // Compared as a prefix, because some messages go on with a path or the system's own
        // reason.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.args << " said: " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST_F(Runner, HelpListsTheOptions) {
    Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char *opt : {"--frames",
                            "--script",
                            "--demo",
                            "--data-dir",
                            "--score",
                            "--config",
                            "--assets",
                            "--png",
                            "--gif",
                            "--wav",
                            "--no-hash"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

// Into the attract sequence: the sound choice's ON button, then the logo.
const char kScript[] = "# choose sound on, then watch\n20 up\ntap 143 176\n100 up\n";

// A bulk run without the hash plays the same game: the same pictures and summary, bar the hash.
TEST_F(Runner, NoHashRunPlaysTheSameGame) {
    write("s.txt", kScript);
    // The script lasts 122 frames, so 121 is the last one. Each run gets its own data directory,
    // so nothing the first leaves there can affect the second.
    Outcome hashed = run("--script s.txt --data-dir a --png 121:a.png");
    Outcome bulk = run("--script s.txt --data-dir b --png 121:b.png --no-hash");
    ASSERT_EQ(hashed.status, 0) << hashed.err;
    ASSERT_EQ(bulk.status, 0) << bulk.err;
    // The summaries must agree up to this word; after it one has 16 digits and a newline, the
    // other "not hashed".
    const size_t at = hashed.out.find("calls ");
    ASSERT_NE(at, std::string::npos) << hashed.out;
    EXPECT_EQ(hashed.out.size(), at + strlen("calls ") + 16 + 1) << "16 hex digits: " << hashed.out;
    EXPECT_EQ(bulk.out, hashed.out.substr(0, at) + "calls not hashed\n");
    EXPECT_EQ(file_contents(path("a.png")), file_contents(path("b.png")));
}

TEST_F(Runner, ShortRunWritesPngGifAndWav) {
    write("s.txt", kScript);
    Outcome r =
        run("--script s.txt --data-dir data --png 0:first.png --png 121:last.png --gif 10:69:clip.gif --wav s.wav");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("122 frames, scene ", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one summary line";

    for (const char *name : {"first.png", "last.png"}) {
        std::string png = file_contents(path(name));
        // The signature (8 bytes) and the whole IHDR chunk (25) end at 33, so the fixed offsets
        // below are inside the string.
        ASSERT_GT(png.size(), 33u) << name;
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(be32(png, 16), 240u);
        EXPECT_EQ(be32(png, 20), 320u);
    }
    EXPECT_NE(file_contents(path("first.png")), file_contents(path("last.png")))
        << "the sound choice, then the attract sequence";

    int err = 0;
    GifFileType *gif = DGifOpenFileName(path("clip.gif").c_str(), &err);
    ASSERT_NE(gif, nullptr) << GifErrorString(err);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 240);
    EXPECT_EQ(gif->SHeight, 320);
    // Still pictures may be merged, which lowers the image count but not the summed delays. Frames
    // 10 to 69 are 60 frames, of which 30 are kept at most; shown for 3, 3, 4 hundredths in turn
    // they add up to 100.
    int total_cs = 0;
    for (int i = 0; i < gif->ImageCount; i++) {
        GraphicsControlBlock gcb;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
        total_cs += gcb.DelayTime;
    }
    EXPECT_EQ(total_cs, 100) << "sixty frames at 60 fps last one second";
    EXPECT_LE(gif->ImageCount, 30) << "every second frame kept, at most";
    DGifCloseFile(gif, &err);

    std::string wav = file_contents(path("s.wav"));
    // The fields below are read at fixed offsets in a 44-byte header, so a shorter file has to
    // stop the test here.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le16(wav, 20), 1); // PCM
    EXPECT_EQ(le16(wav, 22), 1); // mono
    EXPECT_EQ(le32(wav, 24), 44100u);
    EXPECT_EQ(le16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    // 44100 samples a second over 60 frames is 735 a frame, at two bytes each: 122 frames make
    // 179340 bytes.
    EXPECT_EQ(le32(wav, 40), 122u * 735 * 2) << "one frame's worth of samples per frame";
    EXPECT_EQ(wav.size(), 44 + le32(wav, 40));
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    bool sound = false; // the attract sequence starts with its jingle
    // Steps through the 16-bit samples after the header; i + 1 keeps le16 from reading past the
    // end.
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        sound = sound || le16(wav, i) != 0;
    EXPECT_TRUE(sound);
}

// Decodes a PNG to packed RGB, so it can be compared with a decoded GIF image. It uses EXPECT
// because the ASSERT macros return without a value, which a function returning a vector cannot do.
std::vector<uint8_t> png_rgb(const std::string &file) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> rgb;
    EXPECT_TRUE(png_image_begin_read_from_file(&img, file.c_str())) << file;
    // Set after the header is read, since that step fills in the file's own format. PNG_IMAGE_SIZE
    // depends on it: at three bytes a pixel, 240 by 320 needs 230400.
    img.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(img));
    EXPECT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) << file;
    return rgb;
}

// The game's own pictures through the GIF writer, which keeps every second frame from the range's
// first: at each frame a PNG was taken of, the GIF played back shows exactly the picture of that
// frame, or of the kept one before it (the sound choice, the tap, the logo and the title's bubbles).
// Two ranges in one run, one from an odd frame and one from an even, keep opposite frames.
TEST_F(Runner, GifPlayedBackShowsWhatEachKeptFrameShowed) {
    write("s.txt", kScript);
    const struct Range {
        int32_t first, last;
        const char *file;
    } ranges[] = {{1, 600, "odd.gif"}, {0, 599, "even.gif"}};
    const int32_t frames[] = {1, 20, 21, 22, 23, 121, 122, 300, 301, 302, 450, 599};
    std::set<int32_t> shots;
    // The kept frame for f is f or f - 1, depending on the range, so both get a PNG. The set drops
    // repeats such as 21, which comes from both 21 and 22.
    for (int32_t f : frames)
        shots.insert({f, f - 1});
    // 601 frames reach frame 600, the last of the odd range; the script alone would end at 122.
    std::string args = "--script s.txt --data-dir data --frames 601";
    for (const Range &g : ranges)
        args += " --gif " + std::to_string(g.first) + ":" + std::to_string(g.last) + ":" + g.file;
    for (int32_t f : shots)
        args += " --png " + std::to_string(f) + ":f" + std::to_string(f) + ".png";
    Outcome r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const Range &g : ranges) {
        SCOPED_TRACE(g.file);
        const Shown shown = read_gif(path(g.file));
        bool skipped_change = false; // a frame not kept that showed something else
        for (int32_t f : frames) {
            // Steps back one frame when f is an odd distance from the range's start: frame 20
            // gives 19 in the range from 1, and 20 in the range from 0.
            const int32_t kept = f - (f - g.first) % 2;
            const std::vector<uint8_t> picture = png_rgb(path("f" + std::to_string(kept) + ".png"));
            // The GIF's time starts at its range's first frame, so the frame is given relative to
            // that. The result is checked before use as an index, because -1 means no image is
            // showing.
            const int image = image_showing(shown, f - g.first);
            ASSERT_GE(image, 0) << "frame " << f;
            EXPECT_EQ(shown.rgb[image], picture) << "frame " << f << " shows frame " << kept;
            // Without such a change among the chosen frames, a GIF that kept the wrong ones could
            // pass as well.
            skipped_change = skipped_change || png_rgb(path("f" + std::to_string(f) + ".png")) != picture;
        }
        EXPECT_TRUE(skipped_change) << "the frames chosen see a change that only a frame not kept showed";
        EXPECT_EQ(image_showing(shown, 600), -1) << "the 600 frames last 10 s";
    }
}

TEST_F(Runner, SameInputsGiveIdenticalFiles) {
    write("s.txt", kScript);
    // The second round writes to the same file names, so the first round's contents are held in
    // memory.
    std::string first[3];
    std::string summary;
    for (int round = 0; round < 2; round++) {
        // A new data directory each round, so that both start from the same state.
        Outcome r = run("--script s.txt --data-dir data" + std::to_string(round) +
                        " --png 121:a.png --gif 0:121:a.gif --wav a.wav");
        ASSERT_EQ(r.status, 0) << r.err;
        std::string files[3] = {
            file_contents(path("a.png")), file_contents(path("a.gif")), file_contents(path("a.wav"))};
        if (round == 0) {
            summary = r.out;
            for (int i = 0; i < 3; i++)
                first[i] = files[i];
        } else {
            EXPECT_EQ(r.out, summary);
            // Compared inside EXPECT_TRUE so that a failure prints the file's number instead of
            // its binary contents.
            for (int i = 0; i < 3; i++)
                EXPECT_TRUE(files[i] == first[i]) << "file " << i << " differs";
        }
    }
}

TEST_F(Runner, DataDirIsMadeAndTheGivenFilesArePutInIt) {
    write("cfg.bin", std::string(16, '\0'));
    write("score.bin", std::string(320, '\0'));
    // Neither deep nor deep/data exists yet, so both levels have to be made.
    Outcome r = run("--frames 3 --data-dir deep/data --config cfg.bin --score score.bin");
    ASSERT_EQ(r.status, 0) << r.err;
    // The copies take fixed names whatever the given files were called, and still hold the given
    // bytes after three frames.
    EXPECT_EQ(file_contents(path("deep/data/CONFIG.DAT")), std::string(16, '\0'));
    EXPECT_EQ(file_contents(path("deep/data/SCORE.DAT")), std::string(320, '\0'));
    EXPECT_EQ(file_contents(path("out.txt")).rfind("3 frames, scene 0, score 0", 0), 0u);
}

TEST_F(Runner, PauseLineStartsTheHostPause) {
    write("plain.txt", "30 up\n");
    // The first line covers frames 0 to 28, so the pause comes just before frame 29, the one
    // compared with the plain run.
    write("paused.txt", "29 up\npause\n1 up\n");
    ASSERT_EQ(run("--data-dir d --script plain.txt --png 29:plain.png").status, 0);
    ASSERT_EQ(run("--data-dir d --script paused.txt --png 28:before.png --png 29:paused.png").status, 0);
    EXPECT_NE(file_contents(path("plain.png")), file_contents(path("paused.png"))) << "the pause overlay shows";
    // Frame 28 of the plain run is the control: if it matches the paused script's frame 28, the
    // difference at 29 comes from the pause line.
    ASSERT_EQ(run("--data-dir d --script plain.txt --png 28:before_plain.png").status, 0);
    EXPECT_EQ(file_contents(path("before.png")), file_contents(path("before_plain.png")))
        << "nothing changes before the pause";
}

} // namespace
