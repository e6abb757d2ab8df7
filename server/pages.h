// The ranking pages of server/pages/, built into the program.
#pragma once
#include <stddef.h>
#include <string>

struct PageFile {
    const char *name; // "index.html"
    const unsigned char *data;
    size_t size;
};

extern const PageFile PAGE_FILES[];
extern const size_t PAGE_FILE_COUNT;

// The Content-Type for a file name by its extension.
const char *content_type_of(const std::string &name);
