// The sweep of killed programs' temporary files ("PREFIXpid-n.tmp"): the saves' and every
// output's, in one place. Header-only, so that the runtime's outputs share it without the module.
#pragma once
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

// The process id of a name "PREFIXpid-n.tmp", or 0 when the name has another form.
inline long temp_owner(const char *entry, const char *prefix) {
    size_t len = strlen(prefix);
    if (strncmp(entry, prefix, len) != 0) {
        return 0;
    }
    const char *p = entry + len;
    long pid = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; p++, digits++) {
        pid = pid * 10 + (*p - '0');
    }
    if (digits == 0 || *p++ != '-' || !(*p >= '0' && *p <= '9')) {
        return 0;
    }
    while (*p >= '0' && *p <= '9') {
        p++;
    }
    return strcmp(p, ".tmp") == 0 ? pid : 0;
}

// Removes from folder ("" for the working directory) each "PREFIXpid-n.tmp" whose process is no
// longer alive on this machine. Nothing else is touched.
inline void remove_stale_temps(const char *folder, const char *prefix) {
    const char *dir_name = folder[0] != '\0' ? folder : ".";
    DIR *dir = opendir(dir_name);
    if (dir == nullptr) {
        return;
    }
    while (const struct dirent *entry = readdir(dir)) {
        long pid = temp_owner(entry->d_name, prefix);
        // Only a process known to be gone gives its file up; one that cannot be asked keeps it.
        if (pid <= 0 || pid == (long)getpid() || kill((pid_t)pid, 0) == 0 || errno != ESRCH) {
            continue;
        }
        char path[8400];
        if (snprintf(path, sizeof path, "%s/%s", dir_name, entry->d_name) < (int)sizeof path) {
            unlink(path);
        }
    }
    closedir(dir);
}
