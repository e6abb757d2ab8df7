// The files a user names to talven-headless: pipes, devices and links left alone, size limits,
// outputs that would not fit their format, a data directory that takes no saves.
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include "runtime/assets/asset_set.h"
#include "runtime/headless/script.h"
#include "tests/headless/runner_fixture.h"

namespace {

class RunnerFiles : public Runner {
protected:
    // A regular file of the given size that takes no room on the disk.
    void sparse(const std::string &name, off_t size) const {
        const int fd = open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
    }
    mode_t type_of(const std::string &name) const {
        struct stat st;
        return lstat(path(name).c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }
    struct Refusal {
        std::string args, mentions;
    };
    void expect_all_refused(std::initializer_list<Refusal> cases) const {
        for (const Refusal &c : cases)
            expect_refused(c.args, c.mentions);
    }
    void expect_refused(const std::string &args, const std::string &mentions) const {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args << " said: " << r.err;
        EXPECT_EQ(r.err.rfind("talven-headless: ", 0), 0u) << args << " said: " << r.err;
        EXPECT_NE(r.err.find(mentions), std::string::npos) << args << " said: " << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
};

// Pipes and directories are refused at once instead of being waited on for ever.
TEST_F(RunnerFiles, PipesAndDirectoriesGivenAsInputsAreRefusedAtOnce) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(path("assets").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(path("assets/palette.txt").c_str(), 0600), 0);
    write("s.txt", "3 up\n");
    expect_all_refused({
        {"--data-dir d --script pipe", "cannot read script pipe: it is not a regular file"},
        {"--data-dir d --script s.txt --demo pipe", "cannot read demo pipe: it is not a regular file"},
        {"--data-dir d --script s.txt --score pipe", "pipe: it is not a regular file"},
        {"--data-dir d --script s.txt --config pipe", "it is not a regular file"},
        {"--data-dir d --script s.txt --assets assets", "assets/palette.txt: it is not a regular file"},
        {"--data-dir d --script assets", "cannot read script assets: it is a directory"},
    });
}

// Every input has a limit, checked before a byte is read: files this large take no room here.
TEST_F(RunnerFiles, InputsLargerThanTheirLimitAreRefusedBeforeTheyAreRead) {
    write("s.txt", "3 up\n");
    sparse("huge.bin", ((off_t)2 << 30) + 2524); // once wrapped to a negative size and dropped
    sparse("big.bin", ASSET_DEMO_MAX_BYTES + 2);
    sparse("big.txt", SCRIPT_MAX_BYTES + 1);
    expect_all_refused({
        {"--data-dir d --script s.txt --demo huge.bin", "demo huge.bin is larger than the 1048576 bytes it may have"},
        {"--data-dir d --script s.txt --demo big.bin", "is larger than the 1048576 bytes"},
        {"--data-dir d --script big.txt", "script big.txt is larger than the 16777216 bytes it may have"},
        {"--data-dir d --script s.txt --score huge.bin", "is larger than the 1048576 bytes"},
    });
}

// The same rule for demo data as the players and an asset folder.
TEST_F(RunnerFiles, DemoDataFollowsTheOneRule) {
    write("s.txt", "3 up\n");
    write("empty.bin", "");
    write("odd.bin", std::string(ASSET_DEMO_MIN_BYTES + 1, '\0'));
    write("short.bin", std::string(ASSET_DEMO_MIN_BYTES - 2, '\0'));
    write("good.bin", std::string(ASSET_DEMO_MIN_BYTES, '\0'));
    expect_refused("--data-dir d --script s.txt --demo empty.bin",
                   "empty.bin: 0 bytes; demo input is two bytes a frame");
    expect_refused("--data-dir d --script s.txt --demo odd.bin", "odd.bin: 2525 bytes");
    expect_refused("--data-dir d --script s.txt --demo short.bin", "short.bin: 2522 bytes");
    const Outcome r = run("--data-dir d --script s.txt --demo good.bin");
    EXPECT_EQ(r.status, 0) << r.err;
}

// A sound too long for a WAV file is refused before the first frame, not found out of memory.
TEST_F(RunnerFiles, ASoundTooLongForAWavIsRefusedBeforeTheStart) {
    write("long.txt", "2147483647 up\n");
    expect_refused("--data-dir d --frames 20000000 --wav out.wav", "--wav: 20000000 frames of sound would not fit");
    expect_refused("--data-dir d --script long.txt --wav out.wav", "--wav: 2147483647 frames of sound");
    EXPECT_EQ(type_of("out.wav"), 0u);
    const Outcome fits = run("--data-dir d --frames 3 --wav out.wav");
    EXPECT_EQ(fits.status, 0) << fits.err;
    EXPECT_EQ(file_contents(path("out.wav")).size(), 44u + 3 * 735 * 2);
}

// Outputs replace regular files only: whatever else stands at the path is left as it was, and no
// temporary file is left beside it.
TEST_F(RunnerFiles, OutputsNeverRemoveOrReplaceWhatIsNotARegularFile) {
    ASSERT_EQ(mkfifo(path("pipe.png").c_str(), 0600), 0);
    write("target.txt", "keep");
    ASSERT_EQ(symlink("target.txt", path("link.gif").c_str()), 0);
    ASSERT_EQ(mkdir(path("dir.wav").c_str(), 0700), 0);
    const bool root = geteuid() == 0;
    if (root) { // a character device of its own, like the one once removed
        ASSERT_EQ(mknod(path("device.png").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    }
    expect_refused("--data-dir d --frames 2 --png 1:pipe.png", "pipe.png: it is a device or pipe, not a regular file");
    expect_refused("--data-dir d --frames 2 --gif 0:1:link.gif", "link.gif: it is a link, not a regular file");
    expect_refused("--data-dir d --frames 2 --wav dir.wav", "dir.wav: it is a directory, not a regular file");
    if (root) {
        expect_refused("--data-dir d --frames 2 --png 1:device.png", "device.png: it is a device or pipe");
    }
    EXPECT_EQ(type_of("pipe.png"), (mode_t)S_IFIFO);
    EXPECT_EQ(type_of("link.gif"), (mode_t)S_IFLNK);
    EXPECT_EQ(type_of("dir.wav"), (mode_t)S_IFDIR);
    if (root) {
        EXPECT_EQ(type_of("device.png"), (mode_t)S_IFCHR);
    }
    EXPECT_EQ(file_contents(path("target.txt")), "keep");

    // A regular file is replaced whole.
    write("old.png", "old");
    const Outcome r = run("--data-dir d --frames 2 --png 1:old.png --gif 0:1:old.gif --wav old.wav");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file_contents(path("old.png")).substr(1, 3), "PNG");
    std::string left;
    for (const auto &entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos)
            left += name + " ";
    }
    EXPECT_EQ(left, "") << "temporary files left behind";
}

// --score and --config are copied the way the game saves: a link at SCORE.DAT is not written
// through, and the file it points to keeps its bytes.
TEST_F(RunnerFiles, CopiesIntoTheDataDirectoryNeverWriteThroughALink) {
    ASSERT_EQ(mkdir(path("d").c_str(), 0700), 0);
    write("victim", "precious");
    ASSERT_EQ(symlink(path("victim").c_str(), path("d/SCORE.DAT").c_str()), 0);
    write("score.dat", std::string(320, '\0'));
    expect_refused("--data-dir d --frames 1 --score score.dat", "SCORE.DAT: it is a link");
    EXPECT_EQ(file_contents(path("victim")), "precious");

    write("config.dat", std::string("\1\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0", 16));
    // The copy is made; the link left as SCORE.DAT is refused by the game with a word and status 2.
    const Outcome r = run("--data-dir d --frames 1 --config config.dat");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("cannot read SCORE.DAT in " + path("d") + ": it is a symbolic link"), std::string::npos)
        << r.err;
    EXPECT_EQ(file_contents(path("d/CONFIG.DAT")), file_contents(path("config.dat")));
    EXPECT_EQ(file_contents(path("victim")), "precious");
}

// The runner's own directory holds whoever's ranking: it is never the data directory.
TEST_F(RunnerFiles, TheCurrentDirectoryIsNeverTheDataDirectory) {
    for (const std::string &dir : {std::string("."),
                                   std::string("./"),
                                   dir_,
                                   std::string("../") + std::filesystem::path(dir_).filename().string()})
        expect_refused("--frames 1 --data-dir '" + dir + "'", "may not be the current directory itself");
    EXPECT_EQ(type_of("SCORE.DAT"), 0u);
}

// A data directory that takes no saves is said once on standard error; the run goes on.
TEST_F(RunnerFiles, ADataDirectoryThatTakesNoSavesIsSaidOnce) {
    ASSERT_EQ(mkdir(path("ro").c_str(), 0700), 0);
    const bool mounted = geteuid() == 0 && mount("tmpfs", path("ro").c_str(), "tmpfs", MS_RDONLY, "size=16k") == 0;
    if (!mounted && geteuid() == 0)
        GTEST_SKIP() << "cannot mount a read-only file system here; root writes through any permission";
    if (!mounted) {
        ASSERT_EQ(chmod(path("ro").c_str(), 0500), 0);
    }
    const Outcome r = run("--data-dir ro --frames 5");
    if (mounted)
        umount2(path("ro").c_str(), MNT_DETACH);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string said = "talven-headless: cannot write in ";
    ASSERT_EQ(r.err.rfind(said, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find(said, 1), std::string::npos) << "said more than once: " << r.err;
    EXPECT_NE(r.err.find("scores and settings will not be kept this time\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.rfind("5 frames", 0), 0u) << r.out;

    const Outcome fine = run("--data-dir rw --frames 5");
    EXPECT_EQ(fine.err, "");
}

} // namespace
