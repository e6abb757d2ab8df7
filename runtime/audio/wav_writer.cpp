// Mono 16-bit PCM WAV files of the mixed sound, streamed to the file as the sound is made.
#include "runtime/audio/audio.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include "runtime/common/message.h"
#include "runtime/common/output_file.h"

// Streams samples into a WAV file whose length is not known until the end. audio_wav_open writes a
// header with a count of 0, audio_wav_add appends and counts samples, and audio_wav_close goes
// back to write the real header before committing the file to its path. audio_wav_close frees the
// AudioWav whether it succeeds or not; after a failed audio_wav_add the caller still owns it and
// must abandon it.
struct AudioWav {
    OutputFile out;
    int32_t rate;
    size_t samples; // written so far
};

// Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
static void put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}

static void put16(uint8_t *p, uint16_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

// The 44-byte header of a file holding count samples.
static void make_header(uint8_t *h, int32_t rate, size_t count) {
    uint32_t data = (uint32_t)(count * 2);
    memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 1000 samples make 2000 data bytes, a size of
    // 2036 and a file of 2044.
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
}

AudioWav *audio_wav_open(const char *path, int32_t rate, char *msg, size_t n) {
    AudioWav *wav = new AudioWav;
    wav->rate = rate;
    wav->samples = 0;
    uint8_t h[44];
    make_header(h, rate, 0); // the sizes are filled in when the file is finished
    if (!output_open(&wav->out, path, msg, n)) {
        delete wav;
        return nullptr;
    }
    if (fwrite(h, 1, sizeof h, wav->out.file) != sizeof h) {
        // The reason is written first, since closing and removing the file may change errno.
        fail(msg, n, "wav: cannot write %s: %s", path, strerror(errno));
        audio_wav_abandon(wav);
        return nullptr;
    }
    return wav;
}

int32_t audio_wav_add(AudioWav *wav, const int16_t *samples, size_t count, char *msg, size_t n) {
    // Subtracting from the limit avoids the overflow that samples + count could have.
    if (count > AUDIO_WAV_MAX_SAMPLES - wav->samples)
        return fail(msg,
                    n,
                    "wav: %s would be longer than the %zu samples a WAV file can hold",
                    wav->out.path,
                    AUDIO_WAV_MAX_SAMPLES);
    uint8_t bytes[2 * 1024];
    for (size_t at = 0; at < count;) {
        size_t part = count - at < 1024 ? count - at : 1024;
        for (size_t i = 0; i < part; i++)
            put16(bytes + 2 * i, (uint16_t)samples[at + i]);
        // With items of 2 bytes, fwrite returns samples, which compare directly with part.
        if (fwrite(bytes, 2, part, wav->out.file) != part)
            return fail(msg, n, "wav: cannot write %s: %s", wav->out.path, strerror(errno));
        at += part;
    }
    wav->samples += count;
    return 1;
}

int32_t audio_wav_close(AudioWav *wav, char *msg, size_t n) {
    uint8_t h[44];
    make_header(h, wav->rate, wav->samples);
    int32_t ok = fseek(wav->out.file, 0, SEEK_SET) == 0 && fwrite(h, 1, sizeof h, wav->out.file) == sizeof h;
    if (!ok)
        fail(msg, n, "wav: cannot write %s: %s", wav->out.path, strerror(errno));
    ok = ok && output_commit(&wav->out, msg, n);
    // After a failed commit this finds the temporary file already removed and does nothing; after
    // a failed header write it removes it.
    if (!ok)
        output_abandon(&wav->out);
    delete wav;
    return ok;
}

void audio_wav_abandon(AudioWav *wav) {
    output_abandon(&wav->out);
    delete wav;
}

int32_t audio_write_wav(const char *path, const int16_t *samples, size_t count, int32_t rate, char *msg, size_t n) {
    if (count > AUDIO_WAV_MAX_SAMPLES)
        return fail(msg, n, "wav: too long (%zu samples)", count);
    AudioWav *wav = audio_wav_open(path, rate, msg, n);
    if (!wav)
        return 0;
    if (!audio_wav_add(wav, samples, count, msg, n)) {
        audio_wav_abandon(wav);
        return 0;
    }
    return audio_wav_close(wav, msg, n);
}
