// Loading a demo file for the desktop player into a buffer that lives for the whole run.
#include "runtime/sdl/demo_file.h"
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include "runtime/core/runtime.h"

int32_t demo_file_install(const char *path, char *message, size_t size) {
    // The core keeps the pointer, not a copy.
    static uint8_t buffer[DEMO_FILE_MAX];
    FILE *file = fopen(path, "rb");
    if (!file) {
        snprintf(message, size, "cannot open demo %s: %s", path, strerror(errno));
        return 0;
    }
    // The size is checked before reading, so a refused file leaves the buffer as it was.
    struct stat st;
    const char *problem = nullptr;
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "is not a readable file";
    } else if (st.st_size == 0) {
        problem = "is empty";
    } else if (static_cast<uint64_t>(st.st_size) > DEMO_FILE_MAX) {
        problem = "is larger than the 1 MiB a demo may have";
    } else if (fread(buffer, 1, static_cast<size_t>(st.st_size), file) != static_cast<size_t>(st.st_size)) {
        problem = "cannot be read";
    }
    fclose(file);
    if (problem) {
        snprintf(message, size, "demo %s %s", path, problem);
        return 0;
    }
    rt_set_demo(buffer, static_cast<int32_t>(st.st_size));
    return 1;
}
