// A small RIFF walk: the format chunk must say PCM, one channel, 16 bits; the data chunk is taken whole.
#include "tools/sound_sheet/wav_reader.h"

#include <string.h>
#include "runtime/audio/audio.h"
#include "runtime/common/message.h"
#include "runtime/common/whole_file.h"

// Loads the whole file, then walks its chunks from byte 12, taking the rate from the format chunk
// and the samples from the first data chunk, which ends the walk. The format must therefore come
// before the data; other chunks are skipped. Fields are assembled byte by byte, so alignment and
// host byte order don't matter.
static uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
static uint16_t le16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }

int32_t read_wav(const char *path, std::vector<int16_t> *samples, int32_t *rate, char *msg, size_t n) {
    // As large as the headless runner writes them.
    const WholeFileRules rules = {44 + 2 * AUDIO_WAV_MAX_SAMPLES, 0, 0};
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, "sound", rules, &bytes, msg, n))
        return 0;

    if (bytes.size() < 12 || memcmp(&bytes[0], "RIFF", 4) || memcmp(&bytes[8], "WAVE", 4)) {
        return fail(msg, n, "%s is not a WAV file", path);
    }
    bool format_ok = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = le32(&bytes[at + 4]);
        const uint8_t *body = &bytes[at + 8];
        // The loop condition guarantees at + 8 fits, so the subtraction can't wrap, while adding
        // size to the position might on a 32-bit size_t.
        if (size > bytes.size() - at - 8) {
            return fail(msg, n, "%s: a chunk runs past the end of the file", path);
        }
        if (!memcmp(&bytes[at], "fmt ", 4) && size >= 16) {
            format_ok = le16(body) == 1 && le16(body + 2) == 1 && le16(body + 14) == 16;
            *rate = (int32_t)le32(body + 4);
        } else if (!memcmp(&bytes[at], "data", 4)) {
            if (!format_ok) {
                return fail(msg, n, "%s: not mono 16-bit PCM", path);
            }
            if (*rate <= 0) { // the levels are measured per second
                return fail(msg, n, "%s: no usable sample rate", path);
            }
            // Two bytes a sample; an odd last byte is dropped.
            samples->resize(size / 2);
            for (size_t i = 0; i < samples->size(); i++)
                (*samples)[i] = (int16_t)le16(body + 2 * i);
            return 1;
        }
        // Chunks are padded to even length, and the padding isn't in their size: a 5-byte chunk
        // advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return fail(msg, n, "%s has no sound data", path);
}
