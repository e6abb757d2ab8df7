// Writing a file the user names: into a temporary file beside it, put in place by rename once whole.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

// The path given may name nothing yet or a regular file, which is replaced; anything else (a
// device, a pipe, a directory, a link) is refused and left alone. The temporary file is created
// exclusively in the target's directory, so nothing already there is opened or followed, and it
// is the only file ever removed. Readers of the path see the old file or the new one, never a part.
struct OutputFile {
    FILE *file; // write through it between output_open and output_commit
    char path[4096];
    char temp[4200];
};

// Opens the temporary file. Returns 1, or 0 with "cannot write PATH: reason" in message[size].
int32_t output_open(OutputFile *out, const char *path, char *message, size_t size);

// Flushes and syncs the file, closes it and renames it over the path, then syncs the directory.
// Returns 1; on a failure 0 with a reason, the temporary file removed and the path untouched.
int32_t output_commit(OutputFile *out, char *message, size_t size);

// Like output_commit, but for a new file at path: it is put there only when nothing stands
// there, by a hard link, so that a file made there a moment ago by another program is never
// replaced. Returns 1 (out->path is then path); OUTPUT_TAKEN when the name is taken, the file
// kept for another try; 0 with a reason on a failure, the temporary file removed.
constexpr int32_t OUTPUT_TAKEN = -1;
int32_t output_commit_new(OutputFile *out, const char *path, char *message, size_t size);

// Closes and removes the temporary file, leaving the path as it was.
void output_abandon(OutputFile *out);

// Writes bytes to path whole in one go, by the steps above.
int32_t output_write_whole(const char *path, const void *bytes, size_t count, char *message, size_t size);
