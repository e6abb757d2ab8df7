// Running talven-headless in a scratch directory of its own and collecting what it said.
#pragma once
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include "tests/support/file_contents.h"
#include "tests/support/scratch_dir.h"

struct Outcome {
    int status;
    std::string out, err;
};

class Runner : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch_.made()); }
    std::string path(const std::string &name) const { return dir_ + "/" + name; }
    void write(const std::string &name, const std::string &text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Runs the binary inside the test's directory; one that hangs is stopped after five minutes
    // (status 137) rather than holding the suite. wrap, when given, is a shell command put in
    // front (a limit to run under, say).
    Outcome run(const std::string &args, const std::string &wrap = "") const {
        std::string cmd = "cd '" + dir_ + "' && " + wrap + " timeout -s KILL 300 '" TALVEN_HEADLESS_BIN "' " + args +
                          " </dev/null >out.txt 2>err.txt";
        int raw = system(cmd.c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = file_contents(path("out.txt"));
        r.err = file_contents(path("err.txt"));
        return r;
    }
    ScratchDir scratch_{"talven-headless"};
    std::string dir_ = scratch_.path();
};
