// libtalven.so exports only the entry points, imports the host operations and plays like the linked module.
#include <cstdio>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "game/scene/scene.h"
#include "tests/support/module_state.h"

// Checks the shared library in two ways: by the names in its dynamic symbol table and by its
// behaviour once loaded with dlopen. The first test sorts the output of nm into defined and
// undefined names; the second plays one scripted session through the linked module, then through
// the loaded one, and compares the call hashes. Both sessions use the same rt_ runtime, so they
// run one after the other and each begins with a reset.
static std::set<std::string> dynamic_symbols(const char *filter) {
    std::string command = std::string("nm -D ") + filter + " " TALVEN_SO;
    std::set<std::string> names;
    FILE *pipe = popen(command.c_str(), "r");
    // The empty set cannot pass unnoticed, since both results are compared with lists that are not
    // empty.
    if (pipe == nullptr) {
        return names;
    }
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        // The name is the last field: in "0000 T zol_init" the last space is at 6 and the last
        // character at 14, which gives 8 characters.
        size_t end = text.find_last_not_of("\r\n");
        size_t start = text.find_last_of(' ');
        if (end != std::string::npos && start != std::string::npos) {
            names.insert(text.substr(start + 1, end - start));
        }
    }
    pclose(pipe);
    return names;
}

TEST(BoundaryTest, ExportsOnlyTheEntryPointsAndImportsTheHostOperations) {
    std::set<std::string> defined = dynamic_symbols("--defined-only");
    std::set<std::string> game;
    for (const std::string &name : defined) {
        // Names the toolchain adds are ignored, while a C++ name, which starts with _Z, counts as
        // a leak.
        if (name.rfind("zol_", 0) == 0 || name.rfind("g_", 0) == 0 || name.find("scene") != std::string::npos ||
            name.find("battle") != std::string::npos || name.find("_Z") == 0) {
            game.insert(name);
        }
    }
    EXPECT_EQ(game, (std::set<std::string>{"zol_init", "zol_loop", "zol_pause", "zol_term"}));

    std::set<std::string> undefined = dynamic_symbols("--undefined-only");
    const char *host_ops[] = {"zol_putSP",    "zol_putSPM",   "zol_putBG",  "zol_putBG2",   "zol_boxSP",
                              "zol_boxfSP",   "zol_boxBG",    "zol_boxfBG", "zol_lineSP",   "zol_pixelSP",
                              "zol_circleSP", "zol_clear",    "zol_eff",    "zol_effstopA", "zol_bstop",
                              "zol_setmute",  "zol_setPause", "zol_touch",  "zol_rand",     "zol_rands",
                              "zol_sin",      "zol_cos",      "zol_kkd",    "zol_kkd2rad",  "zol_getdata"};
    std::set<std::string> imported;
    for (const std::string &name : undefined) {
        if (name.rfind("zol_", 0) == 0) {
            imported.insert(name);
        }
    }
    // The sets must match exactly, so an operation the game no longer calls fails here just as a
    // new one does.
    EXPECT_EQ(imported, std::set<std::string>(std::begin(host_ops), std::end(host_ops)));
}

// Taps ON on the sound choice, then lets the attract sequence run; returns
// the hash of every host call made.
static uint64_t play_session(const RtModule *module) {
    rt_reset();
    rt_set_recording(1);
    uint64_t hash = 0;
    rt_start(module);
    hash = rt_calls_hash(hash);
    for (int frame = 0; frame < 900; frame++) {
        int32_t pressed = frame == 2 || frame == 3;
        rt_set_touch(pressed, 140, 176);
        rt_frame();
        hash = rt_calls_hash(hash);
    }
    rt_stop();
    return hash;
}

class LoadedModuleTest : public ModuleTest {};

TEST_F(LoadedModuleTest, PlaysTheSameFramesAsTheLinkedModule) {
    // RTLD_NOW resolves every function at load, so an import the test program lacks fails here and
    // not in mid-play.
    void *handle = dlopen(TALVEN_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    RtModule loaded = {
        (int32_t(*)(void))dlsym(handle, "zol_init"),
        (int32_t(*)(void))dlsym(handle, "zol_loop"),
        (int32_t(*)(void))dlsym(handle, "zol_pause"),
        (int32_t(*)(void))dlsym(handle, "zol_term"),
        nullptr, // no view: the library exports only the four entry points
    };
    ASSERT_NE(loaded.init, nullptr);
    ASSERT_NE(loaded.loop, nullptr);
    ASSERT_NE(loaded.pause, nullptr);
    ASSERT_NE(loaded.term, nullptr);
    // Equal addresses would mean the linked module is being compared with itself.
    EXPECT_NE(loaded.loop, kLinkedGame.loop);

    uint64_t linked = play_session(&kLinkedGame);
    EXPECT_EQ(g_attract, 1); // the session got past the sound choice into the attract sequence
    uint64_t from_library = play_session(&loaded);
    EXPECT_EQ(linked, from_library);
    // The hash starts at 0, so this rules out two sessions that agree because nothing was hashed.
    EXPECT_NE(linked, 0u);
    dlclose(handle);
}
