// player.ini: where it lives, what is read from it, lines that cannot be used, and writing it back.
#include <fstream>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include "runtime/sdl/prefs.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_dir.h"

namespace {

// Parses the text over the defaults, so a setting that is missing or refused keeps its default
// value. The buffer starts as "?", which means that an empty message in a test was written by the
// parser and not merely left alone.
PlayerPrefs parsed(const char *text, int32_t *ignored, std::string *message) {
    PlayerPrefs prefs = prefs_defaults();
    char buf[256] = "?";
    *ignored = prefs_parse(text, &prefs, buf, sizeof buf);
    *message = buf;
    return prefs;
}

} // namespace

TEST(PlayerPrefs, LivesInTheXdgConfigFolder) {
    // Both folder values are passed in as arguments, so the result does not depend on the
    // environment of the test run. A null stands for a variable that is not set.
    struct Case {
        const char *xdg, *home;
        int32_t ok;
        const char *path;
    };
    // The XDG value already names the config folder, so "/cfg" is followed directly by talven,
    // while a home folder gets .config in between. With neither usable, the call returns 0.
    const Case cases[] = {
        {"/cfg", "/home/u", 1, "/cfg/talven/player.ini"},
        {"relative", "/home/u", 1, "/home/u/.config/talven/player.ini"}, // relative values are ignored
        {nullptr, "/home/u", 1, "/home/u/.config/talven/player.ini"},
        {"", "", 0, ""},
        {nullptr, nullptr, 0, ""},
    };
    for (const Case &c : cases) {
        // Starts as "?", so the two failing cases also prove that the path is emptied on failure.
        char path[128] = "?";
        EXPECT_EQ(prefs_path(c.xdg, c.home, path, sizeof path), c.ok);
        EXPECT_STREQ(path, c.path);
    }
}

TEST(PlayerPrefs, ReadsEverySettingOverTheDefaults) {
    int32_t ignored = -1;
    std::string message;
    // One text covers a comment, an empty line, spaces around the name and the value, a Windows
    // line end and a last line without a newline. None of these may count as ignored.
    const PlayerPrefs p =
        parsed("# a comment\n\n volume = 40 \nmuted=1\r\nscale = 3\nfullscreen = 1", &ignored, &message);
    EXPECT_EQ(ignored, 0);
    EXPECT_EQ(message, "");
    EXPECT_EQ(p.volume, 40);
    EXPECT_EQ(p.muted, 1);
    EXPECT_EQ(p.scale, 3);
    EXPECT_EQ(p.fullscreen, 1);
    const PlayerPrefs d = parsed("", &ignored, &message);
    const PlayerPrefs defaults = prefs_defaults();
    // Compares every byte of the struct, including those after the end of each string, so the
    // defaults have to fill all of it the same way each time.
    EXPECT_EQ(memcmp(&d, &defaults, sizeof d), 0);
    EXPECT_EQ(defaults.volume, 100);
}

TEST(PlayerPrefs, LinesThatCannotBeUsedAreSkippedAndCounted) {
    int32_t ignored = -1;
    std::string message;
    const PlayerPrefs p = parsed("volume = 50\ncolour = red\nscale = 99\nmuted = yes\nnonsense\nvolume = 30\n"
                                 "fullscreen = 1 2\nvolume = -5\n",
                                 &ignored,
                                 &message);
    EXPECT_EQ(ignored, 6);
    // The count covers all six lines, but the message describes only the first of them.
    EXPECT_EQ(message, "line 2: unknown setting 'colour'");
    EXPECT_EQ(p.volume, 30); // good lines still count, the last one wins
    // A value out of range is dropped, not clamped: 99 leaves the default 0 instead of becoming
    // 16.
    EXPECT_EQ(p.scale, 0);
    EXPECT_EQ(p.muted, 0);
    EXPECT_EQ(p.fullscreen, 0);
    parsed("scale = 17\n", &ignored, &message);
    EXPECT_EQ(message, "line 1: scale needs a whole number from 0 to 16, not '17'");
    parsed("\n\nnonsense\n", &ignored, &message);
    EXPECT_EQ(message, "line 3: not a 'setting = value' line");
}

TEST(PlayerPrefs, WrittenFileReadsBackAndMissingFileGivesDefaults) {
    ScratchDir scratch("talven-prefs");
    ASSERT_TRUE(scratch.made());
    // Nothing here creates the cfg and talven folders, so the save below succeeds only if it makes
    // them itself.
    const std::string path = scratch.path() + "/cfg/talven/player.ini";
    char message[512] = "";
    // Left unset on purpose of the check that follows: the load has to fill the whole struct even
    // when there is no file, and a missing file returns 0 like a good one.
    PlayerPrefs back;
    EXPECT_EQ(prefs_load(path.c_str(), &back, message, sizeof message), 0) << message;
    const PlayerPrefs defaults = prefs_defaults();
    EXPECT_EQ(memcmp(&back, &defaults, sizeof back), 0);
    // Filled by position, so a change in the order of the fields changes what this line means. The
    // four numbers all differ from their defaults, so a setting lost on the way to the file and
    // back would be noticed.
    const PlayerPrefs p{70, 1, 4, 1, {}, {}};
    ASSERT_EQ(prefs_save(path.c_str(), p, message, sizeof message), 1) << message;
    EXPECT_EQ(prefs_load(path.c_str(), &back, message, sizeof message), 0) << message;
    EXPECT_EQ(memcmp(&back, &p, sizeof back), 0);
    const std::string text = file_contents(path);
    EXPECT_NE(text.find("volume = 70\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# sound level"), std::string::npos) << text;
    // A file that is not text is refused as a whole.
    std::ofstream(path, std::ios::binary) << std::string("volume = 5\0\1\2", 13);
    EXPECT_EQ(prefs_load(path.c_str(), &back, message, sizeof message), -1);
    EXPECT_NE(std::string(message).find("not a text file"), std::string::npos) << message;
    // Neither the 5 in the refused file nor the 70 loaded earlier into the same struct: a refusal
    // puts the defaults back.
    EXPECT_EQ(back.volume, 100);
}

TEST(PlayerPrefs, TheWorldRankingIsOffUntilAServerAndANameAreGiven) {
    struct Case {
        const char *text;
        const char *server, *name;
        int32_t ignored;
        const char *message;
    };
    // A name is stored in capitals, so "sea wolf" comes back as "SEA WOLF". "AB" is one character
    // too short and "THIRTEEN CHAR", with 13, one too long. Nothing after the '=' is a valid way
    // to leave a setting off and is not counted, whereas a line without '=' is.
    const Case cases[] = {
        {"", "", "", 0, ""},
        {"ranking_server = https://rank.example.org\nranking_name = sea wolf\n",
         "https://rank.example.org",
         "SEA WOLF",
         0,
         ""},
        {"ranking_server = http://127.0.0.1:8080\nranking_name = A.B-9\n", "http://127.0.0.1:8080", "A.B-9", 0, ""},
        {"ranking_server =\nranking_name =\n", "", "", 0, ""},
        {"ranking_server = ftp://x\n",
         "",
         "",
         1,
         "line 1: ranking_server needs an http:// or https:// address, not 'ftp://x'"},
        {"ranking_server = http://a b\n",
         "",
         "",
         1,
         "line 1: ranking_server needs an http:// or https:// address, not 'http://a b'"},
        {"ranking_name = AB\n",
         "",
         "",
         1,
         "line 1: ranking_name needs 3 to 12 of A-Z, 0-9, space, '.' and '-', not 'AB'"},
        {"ranking_name = THIRTEEN CHAR\n",
         "",
         "",
         1,
         "line 1: ranking_name needs 3 to 12 of A-Z, 0-9, space, '.' and '-', not 'THIRTEEN CHAR'"},
        {"ranking_name = NAME_1\n",
         "",
         "",
         1,
         "line 1: ranking_name needs 3 to 12 of A-Z, 0-9, space, '.' and '-', not 'NAME_1'"},
        {"ranking_name\n", "", "", 1, "line 1: not a 'setting = value' line"},
    };
    for (const Case &c : cases) {
        int32_t ignored = -1;
        std::string message;
        const PlayerPrefs p = parsed(c.text, &ignored, &message);
        EXPECT_STREQ(p.ranking_server, c.server) << c.text;
        EXPECT_STREQ(p.ranking_name, c.name) << c.text;
        EXPECT_EQ(ignored, c.ignored) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
    // An address longer than the field holds is refused whole, never cut.
    const std::string long_server = "ranking_server = https://" + std::string(300, 'a') + "\n";
    int32_t ignored = -1;
    std::string message;
    // The address is 308 characters long. The struct returned by parsed lives until the end of
    // this statement, so its array can be compared in place.
    EXPECT_STREQ(parsed(long_server.c_str(), &ignored, &message).ranking_server, "");
    EXPECT_EQ(ignored, 1);
}

TEST(PlayerPrefs, TheRankingSettingsAreWrittenAndReadBack) {
    ScratchDir scratch("talven-prefs");
    ASSERT_TRUE(scratch.made());
    const std::string path = scratch.path() + "/player.ini";
    char message[512] = "";
    PlayerPrefs off = prefs_defaults();
    ASSERT_EQ(prefs_save(path.c_str(), off, message, sizeof message), 1) << message;
    const std::string text = file_contents(path);
    // The newline in front makes sure that the setting starts a line of its own and is not found
    // inside a comment.
    EXPECT_NE(text.find("\nranking_server =\n"), std::string::npos) << text; // off, and shown how to join
    PlayerPrefs on = prefs_defaults();
    snprintf(on.ranking_server, sizeof on.ranking_server, "https://rank.example.org");
    // Already in capitals, as reading would make it; a name in small letters would not compare
    // equal after the load.
    snprintf(on.ranking_name, sizeof on.ranking_name, "SEA WOLF");
    ASSERT_EQ(prefs_save(path.c_str(), on, message, sizeof message), 1) << message;
    PlayerPrefs back;
    EXPECT_EQ(prefs_load(path.c_str(), &back, message, sizeof message), 0) << message;
    // Bytes after the end of each string are compared too, so the load has to leave them as
    // prefs_defaults does.
    EXPECT_EQ(memcmp(&back, &on, sizeof back), 0);
}

// The one number syntax: no '+', no spaces inside, no other base. Control bytes in a key or a
// value are shown as \xNN, never sent to the terminal as they are.
TEST(PlayerPrefs, NumbersFollowTheOneSyntaxAndControlBytesAreEscaped) {
    struct Case {
        const char *text;
        const char *message;
    };
    // In the inputs \x1b and \a are single control bytes; in the expected messages the doubled
    // backslash is a real one, followed by x and two capital hex digits.
    const Case cases[] = {
        {"volume = +50\n", "line 1: volume needs a whole number from 0 to 100, not '+50'"},
        {"volume = 0x20\n", "line 1: volume needs a whole number from 0 to 100, not '0x20'"},
        {"volume = 5 0\n", "line 1: volume needs a whole number from 0 to 100, not '5 0'"},
        {"vol\x1b[31mume = 5\n", "line 1: unknown setting 'vol\\x1B[31mume'"},
        {"scale = 1\a\n", "line 1: scale needs a whole number from 0 to 16, not '1\\x07'"},
    };
    for (const Case &c : cases) {
        int32_t ignored = 0;
        std::string message;
        const PlayerPrefs p = parsed(c.text, &ignored, &message);
        EXPECT_EQ(ignored, 1) << c.text;
        EXPECT_EQ(message, c.message);
        // No leading part of a bad number is taken: "5 0" leaves 100, not 5.
        EXPECT_EQ(p.volume, 100) << c.text;
    }
}

// A player.ini that is not one to use is set aside, never overwritten by the next save; an
// earlier refused file is not replaced either.
TEST(PlayerPrefs, AFileThatIsNotOneToUseIsSetAsideAndKept) {
    ScratchDir scratch("talven-prefs");
    ASSERT_TRUE(scratch.made());
    const std::string path = scratch.path() + "/player.ini";
    // The length 13 is given because the text holds a zero byte, where a plain C string would end:
    // ten characters and three control bytes. The other file is 5014 bytes, over the limit of
    // 4096, although its last line would be a valid setting.
    const std::string binary("volume = 5\0\1\2", 13), huge = "# " + std::string(5000, 'x') + "\nvolume = 5\n";
    struct Case {
        const std::string *bytes;
        const char *why, *aside;
    };
    // The order matters. The second file gets the suffix -2 because the first round has already
    // left player.ini.refused in the same folder.
    const Case cases[] = {
        {&binary, "is not a text file", "/player.ini.refused"},
        {&huge, "larger than the 4096 bytes", "/player.ini.refused-2"},
    };
    for (const Case &c : cases) {
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the load opens it.
        std::ofstream(path, std::ios::binary) << *c.bytes;
        PlayerPrefs back;
        char message[512] = "";
        EXPECT_EQ(prefs_load(path.c_str(), &back, message, sizeof message), PREFS_SET_ASIDE);
        EXPECT_NE(std::string(message).find(c.why), std::string::npos) << message;
        EXPECT_NE(std::string(message).find("set aside as " + scratch.path() + c.aside), std::string::npos) << message;
        EXPECT_EQ(back.volume, 100);
        // Saving right after the refusal is the case that could lose the user's file; the next
        // check finds its bytes unchanged under the new name.
        ASSERT_EQ(prefs_save(path.c_str(), back, message, sizeof message), 1) << message;
        EXPECT_EQ(file_contents(scratch.path() + c.aside), *c.bytes);
    }
    EXPECT_EQ(file_contents(scratch.path() + "/player.ini.refused"), binary);
}
