// Reading a file the user names, whole: never waiting on a pipe or device, never past a size limit.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>

enum WholeFileResult { WHOLE_FILE_FAILED = 0, WHOLE_FILE_READ = 1, WHOLE_FILE_MISSING = 2 };

struct WholeFileRules {
    size_t limit;          // the most bytes the file may hold
    int32_t allow_stdin;   // "-" reads standard input (up to the limit)
    int32_t allow_missing; // a file that does not exist gives WHOLE_FILE_MISSING, not an error
};

// Opens path without blocking, checks that it is a regular file and that its size is within the
// limit before reading a byte, then reads it into bytes. Returns WHOLE_FILE_READ, or
// WHOLE_FILE_FAILED with "what PATH ..." in message[size] (what names the file's role, such as
// "script"); bytes is changed only on success.
int32_t read_whole_file(const char *path, const char *what, const WholeFileRules &rules, std::vector<uint8_t> *bytes,
                        char *message, size_t size);
