// Both programs read their common options in one form, with one set of refusals.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/headless/options.h"
#include "runtime/sdl/options.h"

// Feeds the same bad command lines to both overloads of parse_options and requires each to refuse
// them with the same text. The wording itself is not fixed here, so a message may change as long
// as it changes for both programs.
TEST(SharedOptions, BothProgramsGiveTheSameRefusals) {
    const std::vector<std::vector<const char *>> cases = {
        {"--data-dir"},
        {"--data-dir="},
        {"--assets"},
        {"--demo="},
        {"--replay"},
        {"--bogus"},
        {"demo"},
        {"--help=1"},
        {"--version=2"},
    };
    for (const auto &args : cases) {
        std::vector<const char *> argv = {"prog"};
        argv.insert(argv.end(), args.begin(), args.end());
        HeadlessOptions headless;
        std::string headless_error;
        EXPECT_FALSE(parse_options((int)argv.size(), argv.data(), &headless, &headless_error)) << args[0];
        // The player's overload takes writable char pointers, so the words are copied first.
        // player_argv points into these strings, which must neither move nor change until the call
        // is done.
        std::vector<std::string> copies(argv.begin(), argv.end());
        std::vector<char *> player_argv;
        for (std::string &c : copies)
            player_argv.push_back(c.data());
        PlayerOptions player;
        char player_error[256] = "";
        EXPECT_EQ(
            parse_options((int)player_argv.size(), player_argv.data(), &player, player_error, sizeof player_error),
            OPTIONS_BAD)
            << args[0];
        EXPECT_EQ(headless_error, player_error) << args[0];
    }
}
