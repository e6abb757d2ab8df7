// The desktop player's command line: every option, both value forms, and the refusals.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "runtime/sdl/options.h"

namespace {

// Bundles one call's result, parsed options and message, so that each test can check them after
// the argument vector is gone.
struct Parsed {
    OptionsResult result;
    PlayerOptions options;
    std::string message;
};

// Takes the arguments by value because it puts a program name in front of them, as argv[0] in a
// real run. The vector ends without main's closing null pointer, so the parser has to go by the
// count alone. Tests pass string literals, whose text outlives this call, while args and argv do
// not.
Parsed parse(std::vector<const char *> args) {
    args.insert(args.begin(), "talven");
    std::vector<char *> argv;
    for (const char *a : args)
        argv.push_back(const_cast<char *>(a));
    // Zeroed first, so an option that the parser leaves unwritten reads as 0 or null rather than
    // as stack contents.
    Parsed p{};
    char message[256] = "";
    p.result = parse_options(static_cast<int>(argv.size()), argv.data(), &p.options, message, sizeof message);
    p.message = message;
    return p;
}

// Lets string options be compared by content instead of by pointer. A null one becomes "(none)",
// since building a std::string from null is undefined, and the failure then prints readably.
std::string str(const char *s) { return s ? s : "(none)"; }

} // namespace

TEST(PlayerOptions, DefaultsWithNoArguments) {
    const Parsed p = parse({});
    ASSERT_EQ(p.result, OPTIONS_RUN);
    // 0 can only mean that no scale was given, because "--scale 0" is refused in the last test.
    EXPECT_EQ(p.options.scale, 0);
    EXPECT_EQ(p.options.fullscreen, 0);
    // Compared as raw pointers, so that an option not given is told apart from one given as an
    // empty string.
    EXPECT_EQ(p.options.data_dir, nullptr);
    EXPECT_EQ(p.options.assets_dir, nullptr);
    EXPECT_EQ(p.options.demo_file, nullptr);
    EXPECT_EQ(p.options.replay_file, nullptr);
}

TEST(PlayerOptions, EveryOptionInBothForms) {
    const Parsed a = parse({"--scale",
                            "3",
                            "--fullscreen",
                            "--data-dir",
                            "/d",
                            "--assets",
                            "art",
                            "--demo",
                            "x.bin",
                            "--replay",
                            "r.replay"});
    const Parsed b =
        parse({"--scale=3", "--fullscreen", "--data-dir=/d", "--assets=art", "--demo=x.bin", "--replay=r.replay"});
    // Both spellings run through the same checks. The assertion on the result comes first, so a
    // refused line ends the test with the parser's message.
    for (const Parsed *p : {&a, &b}) {
        ASSERT_EQ(p->result, OPTIONS_RUN) << p->message;
        EXPECT_EQ(p->options.scale, 3);
        EXPECT_EQ(p->options.fullscreen, 1);
        EXPECT_EQ(str(p->options.data_dir), "/d");
        EXPECT_EQ(str(p->options.assets_dir), "art");
        EXPECT_EQ(str(p->options.demo_file), "x.bin");
        EXPECT_EQ(str(p->options.replay_file), "r.replay");
    }
    // A later repeat wins; a value may itself start with dashes when given with '='.
    const Parsed c = parse({"--scale", "1", "--scale", "16", "--data-dir=--odd"});
    ASSERT_EQ(c.result, OPTIONS_RUN);
    // 16 is also the largest scale accepted; 17 is among the refusals below.
    EXPECT_EQ(c.options.scale, 16);
    EXPECT_EQ(str(c.options.data_dir), "--odd");
}

TEST(PlayerOptions, HelpWinsOverWhatFollows) {
    EXPECT_EQ(parse({"--help"}).result, OPTIONS_HELP);
    // "--bogus" alone is refused, so getting help here shows that nothing after "--help" can
    // change the result.
    EXPECT_EQ(parse({"--scale", "2", "--help", "--bogus"}).result, OPTIONS_HELP);
    EXPECT_EQ(parse({"--version"}).result, OPTIONS_VERSION);
    EXPECT_EQ(parse({"--version=1"}).result, OPTIONS_BAD);
    // Every option, key and file the player knows is in the help.
    const std::string usage = options_usage();
    // A plain substring search: the wording and layout of the help may change freely, but each of
    // these names has to stay in it.
    for (const char *name :
         {"--help",   "--version", "--scale",    "--fullscreen", "--data-dir",  "--assets",        "--demo",
          "--replay", "Escape",    "F9",         "F11",          "F12",         "Alt+Enter",       "arrow keys",
          "Space",    "Enter",     "pad A",      "Start",        "minus, plus", "shoulder",        "mutes the player",
          "Tab",      "SCORE.DAT", "CONFIG.DAT", "captures/",    "replays/",    "resume.snapshot", "player.ini"}) {
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    }
}

TEST(PlayerOptions, BadArgumentsAreRefusedWithAMessageNamingThem) {
    struct Case {
        std::vector<const char *> args;
        const char *mentions;
    };
    // The scale cases lie just outside 1 to 16 or break the number syntax. The long run of zeros
    // would be worth 2 and is still refused, and the twenty nines exceed 64 bits, so a value that
    // wrapped round would show up here.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"-s"}, "-s"},
        {{"play"}, "play"},
        {{"--scale"}, "--scale needs a value"},
        {{"--scale", "0"}, "'0'"},
        {{"--scale", "17"}, "'17'"},
        {{"--scale", "-2"}, "'-2'"},
        {{"--scale", "2x"}, "'2x'"},
        {{"--scale", " 2"}, "' 2'"},
        {{"--scale", "+2"}, "'+2'"}, // the one number syntax of every program
        {{"--scale", "000000000000000000000000000000002"}, "'000000000000000000000000000000002'"},
        {{"--scale="}, "--scale needs a non-empty value"},
        {{"--scale", "99999999999999999999"}, "99999999999999999999"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--demo="}, "--demo"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--help=me"}, "--help takes no value"},
    };
    for (const Case &c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.result, OPTIONS_BAD) << c.args[0];
        // Only a part of the message is matched. Both checks let the loop go on, so one run
        // reports every case that fails.
        EXPECT_NE(p.message.find(c.mentions), std::string::npos) << p.message;
    }
}
