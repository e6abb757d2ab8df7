// The runner's command line: every option, both spellings of a value, and the errors.
#include <gtest/gtest.h>
#include <vector>
#include "runtime/headless/options.h"

namespace {

// Checks how command-line text turns into a HeadlessOptions, and what is said when it is refused.
// The tests go through parse, which takes its list by value, puts a program name in front as
// argv[0], and passes count and pointers on to parse_options; options and error text land in the
// caller's objects. Accepted lines are judged by the fields they leave, refused ones by the start
// of their error.
bool parse(std::vector<const char *> args, HeadlessOptions *o, std::string *error) {
    args.insert(args.begin(), "talven-headless");
    return parse_options((int)args.size(), args.data(), o, error);
}

TEST(Options, EveryOptionIsTaken) {
    HeadlessOptions o;
    std::string error;
    // Values come both as the next argument and after '=', mixed in one line. A failed parse stops
    // the test, since the fields below would then mean nothing.
    ASSERT_TRUE(parse({"--frames",        "120",      "--script",   "s.txt", "--demo=d.bin",
                       "--data-dir",      "dd",       "--score",    "S.DAT", "--config",
                       "C.DAT",           "--assets", "as",         "--png", "5:a.png",
                       "--png=7:b:c.png", "--gif",    "0:59:x.gif", "--wav", "o.wav"},
                      &o,
                      &error))
        << error;
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.demo, "d.bin");
    EXPECT_EQ(o.data_dir, "dd");
    EXPECT_EQ(o.score, "S.DAT");
    EXPECT_EQ(o.config, "C.DAT");
    EXPECT_EQ(o.assets, "as");
    // The size is asserted first because the indexing below would run past a shorter vector. A
    // repeated --png adds to the list, in the order given.
    ASSERT_EQ(o.pngs.size(), 2u);
    EXPECT_EQ(o.pngs[0].frame, 5);
    EXPECT_EQ(o.pngs[0].path, "a.png");
    EXPECT_EQ(o.pngs[1].frame, 7);
    // The first colon ends the frame number and the rest is path: 7:b:c.png gives frame 7 and
    // b:c.png.
    EXPECT_EQ(o.pngs[1].path, "b:c.png");
    ASSERT_EQ(o.gifs.size(), 1u);
    EXPECT_EQ(o.gifs[0].first, 0);
    EXPECT_EQ(o.gifs[0].last, 59);
    EXPECT_EQ(o.wav, "o.wav");
    EXPECT_FALSE(o.help);
    EXPECT_TRUE(o.hash) << "the summary's hash is kept unless asked";

    HeadlessOptions bulk;
    ASSERT_TRUE(parse({"--frames", "9", "--no-hash"}, &bulk, &error)) << error;
    EXPECT_FALSE(bulk.hash);
}

TEST(Options, DefaultsAndHelp) {
    HeadlessOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--help"}, &o, &error));
    EXPECT_TRUE(o.help);
    // With no --frames the count stays -1, a value the option itself refuses, so it cannot be
    // mistaken for a given count.
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.data_dir, "talven-data");
    EXPECT_TRUE(o.script.empty());
    EXPECT_NE(std::string(headless_usage()).find("--gif FIRST:LAST:PATH"), std::string::npos);
}

TEST(Options, BadOptionsAreRefusedWithAReason) {
    struct Case {
        std::vector<const char *> args;
        const char *error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"frames"}, "unknown option 'frames'"},
        {{"--frames"}, "--frames needs a value (try --help)"},
        {{"--frames", "+5"}, "--frames needs a whole number from 0"}, // one number syntax for all
        {{"--frames", "-1"}, "--frames needs a whole number from 0"},
        {{"--frames", "ten"}, "--frames needs a whole number from 0"},
        {{"--script="}, "--script needs a non-empty value"},
        {{"--png", "5"}, "--png needs FRAME:PATH"},
        {{"--png", "x:a.png"}, "--png needs FRAME:PATH"},
        {{"--png", "5:"}, "--png needs FRAME:PATH"},
        {{"--png", "-2:a.png"}, "--png needs FRAME:PATH"},
        {{"--gif", "9:3:a.gif"}, "--gif needs FIRST:LAST:PATH with FIRST <= LAST"},
        {{"--gif", "3:a.gif"}, "--gif needs FIRST:LAST:PATH"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--no-hash=1"}, "--no-hash takes no value"},
    };
    for (const Case &c : cases) {
        // Fresh objects for each case, so an error left by one cannot satisfy the next.
        HeadlessOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, &o, &error)) << c.args[0];
        // rfind from position 0 can match at the start alone, so this is a prefix test: text after
        // the expected words may vary, but an empty error fails.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.args[0] << " gave: " << error;
    }
}

} // namespace
