// A whole file read into a string, for tests that compare what was written.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

// The file's bytes; empty when it is missing or cannot be read.
inline std::string file_contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
