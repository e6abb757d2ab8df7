// The input script format: what each kind of line gives frame by frame, and errors with line numbers.
#include <gtest/gtest.h>
#include "runtime/headless/script.h"

namespace {

// Parses a text that must be accepted, under the source name "t" that the refusal messages further
// down also begin with. It uses EXPECT because gtest's ASSERT macros can't be used in a function
// that returns a value, so after an unexpected refusal the failure is recorded with the parser's
// message and the test goes on with whatever s holds.
Script parse_ok(const std::string &text) {
    Script s;
    std::string error;
    EXPECT_TRUE(parse_script(text, "t", &s, &error)) << error;
    return s;
}

// Asks script_frame for each index below length and writes the answers as one string: P if the
// frame asks for a pause, d or u for the finger, then x,y and a space. The space also follows the
// last frame, so expected strings must end with one, as "u0,0 u0,0 " does for "2 up".
std::string frames_of(const Script &s) {
    std::string out;
    for (int64_t i = 0; i < s.length; i++) {
        FrameInput f = script_frame(s, (size_t)i);
        out += (f.pause ? "P" : "") + std::string(f.pressed ? "d" : "u") + std::to_string(f.x) + "," +
               std::to_string(f.y) + " ";
    }
    return out;
}

// An up keeps the last position, or 0,0 if there was none. A drag includes both of its ends, so 5
// frames from 0,0 to 100,-8 make 4 steps of 25,-2, and a drag of 1 frame stays at its start. A
// pause adds no frame of its own but marks the next one.
TEST(Script, LinesGiveTheirFrames) {
    struct Case {
        const char *text, *frames;
    } cases[] = {
        {"", ""},
        {"# only a comment\n\n   \n", ""},
        {"2 up", "u0,0 u0,0 "},
        {"1 down 10 20\n2 up\n", "d10,20 u10,20 u10,20 "},
        {"  3   down  -5 400   # off the screen is allowed\n", "d-5,400 d-5,400 d-5,400 "},
        {"tap 143 176", "d143,176 u143,176 "},
        {"5 drag 0 0 100 -8", "d0,0 d25,-2 d50,-4 d75,-6 d100,-8 "},
        {"1 drag 7 8 9 10", "d7,8 "},
        {"1 up\npause\n1 down 3 4\n1 up", "u0,0 Pd3,4 u3,4 "},
        {"pause\n1 up", "Pu0,0 "},
        {"1 down 1 2\r\n1 up\r\n", "d1,2 u1,2 "},
        {"1 down 2147483647 -2147483648", "d2147483647,-2147483648 "},
    };
    // Comparing whole strings checks the length as well, as a frame too many or too few changes
    // the string.
    for (const Case &c : cases)
        EXPECT_EQ(frames_of(parse_ok(c.text)), c.frames) << c.text;
}

// The script is 1 frame long, so index 1 is already past its end. That frame is released, keeps x
// at 50 and carries the trailing pause; index 1000 shows that the pause does not repeat.
TEST(Script, PastTheEndThePanelIsUntouchedAndAPauseCanWaitThere) {
    Script s = parse_ok("1 down 50 60\npause\n");
    EXPECT_FALSE(script_frame(s, 0).pause);
    FrameInput next = script_frame(s, 1);
    EXPECT_EQ(next.pressed, 0);
    EXPECT_TRUE(next.pause);
    EXPECT_EQ(next.x, 50);
    FrameInput later = script_frame(s, 1000);
    EXPECT_EQ(later.pressed, 0);
    EXPECT_FALSE(later.pause);
    // A default Script has no frames at all and must still answer for index 0.
    EXPECT_FALSE(script_frame(Script(), 0).pause);
}

TEST(Script, BadLinesNameTheirLine) {
    struct Case {
        // A std::string rather than a plain pointer, so that a case can hold a NUL: built with its
        // length of 12, the text keeps the part after the NUL.
        std::string text;
        const char *error;
    } cases[] = {
        {"1 up\n\n3 jump", "t:3: unknown action 'jump' (up, down or drag)"},
        {"0 up", "t:1: expected '<count> up'"},
        {"-4 up", "t:1: expected '<count> up'"},
        {"up", "t:1: expected '<count> up'"},
        {"# fine\n5", "t:2: expected 'up', 'down' or 'drag' after the count"},
        {"2 down 10", "t:1: expected '<count> down X Y'"},
        {"2 down 10 20 30", "t:1: expected '<count> down X Y'"},
        {"2 down 1O 20", "t:1: '1O' is not a whole number"},
        {"2 down 10 2147483648", "t:1: '2147483648' is not a whole number"},
        {"2 up 5", "t:1: 'up' takes nothing after it"},
        {"1 up\n2 drag 1 2 3", "t:2: expected '<count> drag X1 Y1 X2 Y2'"},
        {"tap 5", "t:1: expected 'tap X Y'"},
        {"pause now", "t:1: 'pause' takes nothing after it"},
        {"1.5 up", "t:1: expected '<count> up'"},
        {"2147483000 up\n647 up\n1 up", "t:3: more than 2147483647 frames in all"},
        {"2147483646 up\ntap 1 2", "t:2: more than 2147483647 frames in all"},
        {"+2 up", "t:1: expected '<count> up'"}, // one number syntax: no plus sign
        // A NUL or a control byte in a word is shown escaped, not cut off the message.
        {std::string("2 down 1\0x 5", 12), "t:1: '1\\x00x' is not a whole number"},
        {"2 jump\x01", "t:1: unknown action 'jump\\x01' (up, down or drag)"},
    };
    for (const Case &c : cases) {
        Script s;
        // The script starts with one run and length 1, so a parser that cleared or filled it
        // before finding the error would be caught by the length check below.
        s.runs.push_back({0, 1, 1, 2, 3, 2, 3, false});
        s.length = 1;
        std::string error;
        EXPECT_FALSE(parse_script(c.text, "t", &s, &error)) << c.text;
        // A test for a prefix: the message may say more after the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
        EXPECT_EQ(error.find('\0'), std::string::npos) << error;
        EXPECT_EQ(s.length, 1) << "a failed parse leaves the script as it was";
    }
}

// Editors may put a UTF-8 byte-order mark first; it is no part of the first line.
TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
    Script s;
    std::string error;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, so \xBF directly before the 3 would be read as one longer escape.
    ASSERT_TRUE(parse_script("\xEF\xBB\xBF"
                             "3 down 10 20\n2 up\n",
                             "t",
                             &s,
                             &error))
        << error;
    // 3 frames down and 2 up, so the first line was read in full despite the mark.
    EXPECT_EQ(s.length, 5);
    EXPECT_EQ(script_frame(s, 0).x, 10);
    // Anywhere else it is a bad word like any other.
    EXPECT_FALSE(parse_script("3 up\n\xEF\xBB\xBF"
                              "2 up\n",
                              "t",
                              &s,
                              &error));
    // With the mark stuck to it, the 2 is no longer a number, so the line is refused for its
    // missing count.
    EXPECT_EQ(error.rfind("t:2: expected '<count> up'", 0), 0u) << error;
}

// The message must name the path that could not be read.
TEST(Script, MissingFileIsAnError) {
    Script s;
    std::string error;
    EXPECT_FALSE(load_script("/nonexistent/dir/script.txt", &s, &error));
    EXPECT_NE(error.find("/nonexistent/dir/script.txt"), std::string::npos) << error;
}

TEST(Script, WholeNumbers) {
    struct Case {
        const char *word;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0", true, 0},
        {"-17", true, -17},
        {"+3", false, 0},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"", false, 0},
        {"12a", false, 0},
        {"0x10", false, 0},
        {" 5", false, 0},
        {"--1", false, 0},
        {"-", false, 0},
        {"-0", true, 0},
        {"007", true, 7},
        // 31 characters is the longest number; one more is refused, never cut to another value.
        {"0000000000000000000000000000255", true, 255},
        {"00000000000000000000000000000255", false, 0},
        {"99999999999999999999999999999", false, 0},
    };
    for (const Case &c : cases) {
        // 99 is not the value of any case, so a parse that reports success without storing its
        // result fails the comparison below.
        int32_t v = 99;
        EXPECT_EQ(parse_int32(c.word, &v), c.ok) << c.word;
        // After a refusal v is not looked at; these cases make no promise about it.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.word;
        }
    }
}

} // namespace
