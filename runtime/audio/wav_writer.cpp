// Mono 16-bit PCM WAV files of the mixed sound.
#include "runtime/audio/audio.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

static void put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}

static void put16(uint8_t *p, uint16_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

int32_t audio_write_wav(const char *path, const int16_t *samples, size_t count, int32_t rate,
                        char *msg, size_t n) {
    if (count > (0xFFFFFFFFu - 36) / 2) {
        if (msg && n) snprintf(msg, n, "wav: too long (%zu samples)", count);
        return -1;
    }
    FILE *f = fopen(path, "wb");
    if (!f) {
        if (msg && n) snprintf(msg, n, "wav: cannot write %s: %s", path, strerror(errno));
        return -1;
    }
    uint32_t data = (uint32_t)(count * 2);
    uint8_t h[44];
    memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + data);
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1); // PCM
    put16(h + 22, 1); // mono
    put32(h + 24, (uint32_t)rate);
    put32(h + 28, (uint32_t)rate * 2);
    put16(h + 32, 2);
    put16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    put32(h + 40, data);
    bool ok = fwrite(h, 1, sizeof h, f) == sizeof h;
    for (size_t i = 0; ok && i < count; i++) {
        uint8_t b[2];
        put16(b, (uint16_t)samples[i]);
        ok = fwrite(b, 1, 2, f) == 2;
    }
    if (fclose(f) != 0)
        ok = false;
    if (!ok) {
        if (msg && n) snprintf(msg, n, "wav: cannot write %s", path);
        return -1;
    }
    return 0;
}
