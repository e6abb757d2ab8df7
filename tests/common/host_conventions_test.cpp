// The host conventions shared by every program: numbers, options, whole-file reads, outputs.
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "runtime/common/directories.h"
#include "runtime/common/number.h"
#include "runtime/common/options.h"
#include "runtime/common/output_file.h"
#include "runtime/common/whole_file.h"
#include "tests/support/gone_process.h"
#include "tests/support/scratch_dir.h"

namespace {

// Each row gives a text, a range with both ends included, and the outcome. The rows pin the edges:
// the full int64_t range, one past its top, a length of 31 characters against 32, and signs,
// spaces and prefixes that are refused.
TEST(Numbers, OneSyntaxWithinTheRange) {
    const struct Case {
        const char *text;
        int64_t lo, hi;
        bool ok;
        int64_t value;
    } cases[] = {
        {"0", 0, 9, true, 0},
        {"-0", -5, 5, true, 0},
        {"9223372036854775807", INT64_MIN, INT64_MAX, true, INT64_MAX},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, true, INT64_MIN},
        {"9223372036854775808", INT64_MIN, INT64_MAX, false, 0},
        {"0000000000000000000000000000016", 0, 16, true, 16},  // 31 characters
        {"00000000000000000000000000000016", 0, 16, false, 0}, // 32: refused, never cut
        {"17", 1, 16, false, 0},
        {"-1", 0, 16, false, 0},
        {"+1", 0, 16, false, 0},
        {"1 ", 0, 16, false, 0},
        {"", 0, 16, false, 0},
        {"-", -16, 16, false, 0},
        {"0x1", 0, 16, false, 0},
    };
    for (const Case &c : cases) {
        // No row expects 99, so finding it afterwards shows that a refused text left the output
        // alone.
        int64_t v = 99;
        EXPECT_EQ(parse_number(c.text, strlen(c.text), c.lo, c.hi, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
    }
    int64_t v = 0;
    // The literal is split because "\03" would be read as one octal escape. The four bytes are 1,
    // 2, NUL and 3; a parser that stopped at the NUL would accept 12, which lies within the range.
    EXPECT_FALSE(parse_number("12\0"
                              "3",
                              4,
                              0,
                              10000,
                              &v))
        << "a NUL inside ends nothing early";
}

// A value may follow as the next argument or after the first equals sign, so "--path=b=c" yields
// "b=c". Names must match in full: "--pat" is refused, not taken as short for "--path".
TEST(Options, BothFormsAndEveryRefusal) {
    const OptionName names[] = {{"--flag", 0}, {"--path", 1}};
    const struct Case {
        std::vector<const char *> args;
        bool ok;
        size_t which;
        const char *value, *message;
    } cases[] = {
        {{"--path", "a"}, true, 1, "a", ""},
        {{"--path=b=c"}, true, 1, "b=c", ""},
        {{"--flag"}, true, 0, nullptr, ""},
        {{"--flag=1"}, false, 0, nullptr, "--flag takes no value"},
        {{"--path"}, false, 0, nullptr, "--path needs a value (try --help)"},
        {{"--path="}, false, 0, nullptr, "--path needs a non-empty value"},
        {{"--pat"}, false, 0, nullptr, "unknown option '--pat' (try --help)"},
        {{"path"}, false, 0, nullptr, "unknown option 'path' (try --help)"},
        {{"-path"}, false, 0, nullptr, "unknown option '-path' (try --help)"},
    };
    for (const Case &c : cases) {
        std::vector<const char *> argv = {"prog"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Parsing starts at 1 because argv[0] holds the program name.
        int i = 1;
        size_t which = 9;
        const char *value = "unset";
        char message[128] = "";
        EXPECT_EQ(next_option((int)argv.size(), argv.data(), &i, names, 2, &which, &value, message, sizeof message) ==
                      1,
                  c.ok)
            << c.args[0];
        EXPECT_STREQ(message, c.message) << c.args[0];
        if (c.ok) {
            EXPECT_EQ(which, c.which);
            // A flag reports a null value, so the old "unset" must have been overwritten even when
            // there is nothing to return.
            EXPECT_EQ(value == nullptr, c.value == nullptr);
            if (value && c.value) {
                EXPECT_STREQ(value, c.value);
            }
            // For "--path a" the index ends on 2, the value, and for "--path=b=c" it stays on 1.
            // The caller therefore has to step past it before asking for the next option.
            EXPECT_EQ(i, (int)argv.size() - 1) << "left on the last argument taken";
        }
    }
}

// GoogleTest builds a new fixture object for each test, so every test gets its own ScratchDir and
// can compare the complete list of names in it.
class Files : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch_.made()); }
    std::string path(const char *name) const { return scratch_.path() + "/" + name; }
    // Files are set up through output_write_whole, itself one of the functions under test. A
    // failed ASSERT here leaves only this helper; the calling test is marked as failed but runs
    // on.
    void put(const char *name, const std::string &bytes) const {
        char message[256];
        ASSERT_EQ(output_write_whole(path(name).c_str(), bytes.data(), bytes.size(), message, sizeof message), 1)
            << message;
    }
    std::vector<std::string> names(void) const {
        std::vector<std::string> out;
        for (const auto &e : std::filesystem::directory_iterator(scratch_.path()))
            out.push_back(e.path().filename());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    }
    ScratchDir scratch_{"talven-common"};
};

TEST_F(Files, WholeFileReadsCheckTheKindAndTheLimitFirst) {
    put("ten", "0123456789");
    // A blocking open of a pipe for reading waits for a writer, and there is none here. A reader
    // that did not deal with the kind of file first could hang the test.
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    const struct Case {
        std::string file;
        size_t limit;
        int32_t missing_ok;
        int32_t result;
        const char *mentions;
    } cases[] = {
        {path("ten"), 10, 0, WHOLE_FILE_READ, ""},
        {path("ten"), 9, 0, WHOLE_FILE_FAILED, "larger than the 9 bytes it may have"},
        {path("pipe"), 10, 0, WHOLE_FILE_FAILED, "it is not a regular file"},
        {scratch_.path(), 10, 0, WHOLE_FILE_FAILED, "it is a directory"},
        {path("absent"), 10, 1, WHOLE_FILE_MISSING, ""},
        {path("absent"), 10, 0, WHOLE_FILE_FAILED, "No such file"},
        {"-", 10, 0, WHOLE_FILE_FAILED, "No such file"}, // "-" is a name unless standard input is allowed
    };
    for (const Case &c : cases) {
        // One byte is put in beforehand, so a size of 1 afterwards shows that a failed or missing
        // read did not touch the vector. The successful read replaces it with the 10 bytes of the
        // file.
        std::vector<uint8_t> bytes = {7};
        char message[256] = "";
        EXPECT_EQ(
            read_whole_file(
                c.file.c_str(), "thing", WholeFileRules{c.limit, 0, c.missing_ok}, &bytes, message, sizeof message),
            c.result)
            << c.file;
        // An empty text is found in any string, so rows with "" do not check the message.
        EXPECT_NE(std::string(message).find(c.mentions), std::string::npos) << message;
        EXPECT_EQ(bytes.size(), c.result == WHOLE_FILE_READ ? 10u : 1u) << "changed only on success";
    }
}

TEST_F(Files, OutputsReplaceRegularFilesWholeAndNothingElse) {
    put("a", "old");
    put("a", "new and longer");
    std::vector<uint8_t> bytes;
    char message[256] = "";
    ASSERT_EQ(read_whole_file(path("a").c_str(), "a", WholeFileRules{100, 0, 0}, &bytes, message, sizeof message), 1);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new and longer");

    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    // The link points to a regular file and is still refused: what counts is the name itself, not
    // what it leads to.
    ASSERT_EQ(symlink(path("a").c_str(), path("link").c_str()), 0);
    for (const char *name : {"pipe", "link"}) {
        EXPECT_EQ(output_write_whole(path(name).c_str(), "x", 1, message, sizeof message), 0) << name;
        EXPECT_NE(std::string(message).find("not a regular file, and is left alone"), std::string::npos) << message;
    }
    // An output abandoned part-way leaves the old file and no temporary file.
    OutputFile out;
    ASSERT_EQ(output_open(&out, path("a").c_str(), message, sizeof message), 1) << message;
    fputs("partial", out.file);
    output_abandon(&out);
    // The full list is compared, so a temporary file left behind would show up as a fourth name.
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "link", "pipe"}));
    ASSERT_EQ(read_whole_file(path("a").c_str(), "a", WholeFileRules{100, 0, 0}, &bytes, message, sizeof message), 1);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new and longer");
}

// A killed program's temporary file beside an output goes when that output is next written; one
// of a living program, or of another output, stays.
TEST_F(Files, KilledProgramsTemporaryFilesGoWhenTheOutputIsNextWritten) {
    const pid_t gone = gone_process_id();
    ASSERT_GT(gone, 0);
    // The parent process stands for the living program, as its id belongs to a running process
    // other than this one.
    const std::string dead = std::to_string(gone), alive = std::to_string(getppid());
    const std::string stale = ".shot.gif." + dead + "-0.tmp";
    // Each of these differs from the stale name in one respect: a living process, another output,
    // or no leading dot.
    const std::vector<std::string> kept = {
        ".shot.gif." + alive + "-0.tmp", ".other.gif." + dead + "-0.tmp", "shot.gif." + dead + "-0.tmp"};
    for (const std::string &name : kept)
        put(name.c_str(), "part");
    put(stale.c_str(), "a partial picture");
    // This is the write that clears up. It has to come after the stale file is in place, because
    // the removal happens while shot.gif itself is being written.
    put("shot.gif", "GIF89a");
    std::vector<std::string> expected = kept;
    expected.push_back("shot.gif");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
}

TEST_F(Files, DirectoriesAreMadeWithTheirParentsAndKnownByAnyName) {
    char message[512] = "";
    const std::string deep = path("x/y/z");
    ASSERT_EQ(make_directories(deep.c_str(), message, sizeof message), 1) << message;
    EXPECT_EQ(make_directories(deep.c_str(), message, sizeof message), 1) << "an existing directory is fine";
    EXPECT_EQ(probe_writable(deep.c_str(), message, sizeof message), 1) << message;
    EXPECT_EQ(std::filesystem::is_empty(deep), true) << "the probe leaves nothing";
    put("file", "f");
    // A regular file stands where a parent directory is needed, so nothing can be made below it.
    EXPECT_EQ(make_directories(path("file/below").c_str(), message, sizeof message), 0);
    EXPECT_NE(std::string(message).find("is not a directory"), std::string::npos) << message;
    EXPECT_EQ(make_directories(std::string(5000, 'd').c_str(), message, sizeof message), 0);
    EXPECT_NE(std::string(message).find("longer than 4095 characters"), std::string::npos) << message;

    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(deep.c_str()), 0);
    // The relative names depend on the chdir above; "../z" goes up to y and back down into z.
    for (const char *name : {".", "./", "../z", deep.c_str()})
        EXPECT_EQ(is_current_directory(name), 1) << name;
    EXPECT_EQ(is_current_directory(".."), 0);
    // A name that does not exist gives a plain 0, the same answer as for a different directory.
    EXPECT_EQ(is_current_directory("missing"), 0);
    // The working directory belongs to the whole process, so it is put back for later tests. The
    // checks in between use EXPECT, which does not leave the test early.
    ASSERT_EQ(chdir(here), 0);
}

} // namespace
