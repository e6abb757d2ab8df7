// A fresh temporary directory for one test (under $TMPDIR, else /tmp), removed with everything in
// it when the test ends.
#pragma once
#include <filesystem>
#include <stdlib.h>
#include <string>

class ScratchDir {
public:
    explicit ScratchDir(const std::string &tag) {
        const char *root = getenv("TMPDIR");
        std::string pattern = std::string(root != nullptr && root[0] == '/' ? root : "/tmp") + "/" + tag + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchDir() {
        if (path_.empty()) {
            return;
        }
        // A test may have taken the owner's rights away to make the directory unwritable.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    bool made() const { return !path_.empty(); }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};
