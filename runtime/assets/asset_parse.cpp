// Parsers for the asset text formats: the palette list and the sheet pixel grids.
#include "runtime/assets/asset_parse.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "runtime/common/number.h"
#include "runtime/common/printable.h"

namespace {

// A line-by-line reader over a text held in memory.
struct LineReader {
    const char *text;
    size_t size;
    // Offset of the next unread byte in text; it never passes size.
    size_t pos;
    // Number of the line last read, counted from 1 for messages; 0 before the first read.
    int32_t number;
    // Points into text itself, so it has no terminator and must be used together with length.
    const char *line;
    size_t length;
};

// Steps to the next line and returns 1, or 0 at the end of the text, leaving line, length and
// number as they were. A last line without a newline still counts.
int32_t next_line(LineReader *r) {
    if (r->pos >= r->size)
        return 0;
    const char *start = r->text + r->pos;
    const char *end = static_cast<const char *>(memchr(start, '\n', r->size - r->pos));
    size_t length = end ? static_cast<size_t>(end - start) : r->size - r->pos;
    r->pos += length + (end ? 1 : 0);
    // Files with CRLF line ends give the same lines as LF files: "ab\r\n" moves pos on by 4 but
    // leaves length 2.
    if (length > 0 && start[length - 1] == '\r')
        length--;
    r->line = start;
    r->length = length;
    r->number++;
    return 1;
}

// Builds "name:line: reason" and returns 0, so a parser can report and stop in one statement. A
// null msg or zero n only drops the message.
int32_t fail(char *msg, size_t n, const char *name, int32_t line, const char *fmt, ...) {
    if (msg && n > 0) {
        // Words of the file reach the message; their control bytes are shown as \xNN.
        char text[8192];
        int32_t used = snprintf(text, sizeof text, "%s:%d: ", name, line);
        if (used >= 0 && static_cast<size_t>(used) < sizeof text) {
            va_list ap;
            va_start(ap, fmt);
            vsnprintf(text + used, sizeof text - static_cast<size_t>(used), fmt, ap);
            va_end(ap);
        }
        snprintf(msg, n, "%s", printable(text, strlen(text)).c_str());
    }
    return 0;
}

// One word as split_words keeps it: a word longer than a number may be is kept at one character
// more than that, so it is still refused as a number (never read cut short), and names are shown
// at that length in messages.
constexpr size_t WORD_KEPT = NUMBER_MAX_CHARS + 1;
typedef char Word[WORD_KEPT + 1];

// Splits a directive line into at most max words (a '#' ends the line); returns the word count,
// or max + 1 when there are more.
int32_t split_words(const char *line, size_t length, Word *words, int32_t max) {
    int32_t count = 0;
    size_t i = 0;
    while (i < length) {
        while (i < length && (line[i] == ' ' || line[i] == '\t'))
            i++;
        if (i >= length || line[i] == '#')
            break;
        // Tested before anything is stored, so words never needs more than max entries. The result
        // max + 1 also fails every caller's test for an exact count.
        if (count == max)
            return max + 1;
        size_t w = 0;
        while (i < length && line[i] != ' ' && line[i] != '\t') {
            // Characters beyond the kept length are still consumed, otherwise the tail of a long
            // word would be taken for a further word.
            if (w < WORD_KEPT)
                words[count][w++] = line[i];
            i++;
        }
        words[count][w] = '\0';
        count++;
    }
    return count;
}

// A decimal number in [lo, hi] in the one number syntax; returns 1 and the value, or 0.
int32_t read_number(const char *word, int32_t lo, int32_t hi, int32_t *value) {
    return parse_number32(word, lo, hi, value);
}

// Reads count words starting at words[first]. It stops at the first bad one, so out may be partly
// filled when this returns 0.
int32_t read_numbers(Word *words, int32_t first, int32_t count, int32_t lo, int32_t hi, int32_t *out) {
    for (int32_t i = 0; i < count; i++)
        if (!read_number(words[first + i], lo, hi, &out[i]))
            return 0;
    return 1;
}

// A reader from the start of the text, past a UTF-8 byte-order mark that editors may put there.
LineReader start_reading(const char *text, size_t size) {
    const size_t skip = size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    return LineReader{text, size, skip, 0, nullptr, 0};
}

// Needed before split_words in parse_sheet, which looks at words[0] without testing for a count of
// 0.
int32_t blank_or_comment(const LineReader &r) {
    size_t i = 0;
    while (i < r.length && (r.line[i] == ' ' || r.line[i] == '\t'))
        i++;
    return i == r.length || r.line[i] == '#';
}

} // namespace

// A later line for the same index replaces the earlier one, and entries not listed keep the
// caller's colours. On failure the lines before the bad one have already been written.
int32_t parse_palette(const char *name, const char *text, size_t size, uint8_t *rgb, uint8_t *defined, char *msg,
                      size_t n) {
    LineReader r = start_reading(text, size);
    Word words[5];
    while (next_line(&r)) {
        int32_t count = split_words(r.line, r.length, words, 4);
        if (count == 0)
            continue;
        if (count != 4)
            return fail(msg, n, name, r.number, "expected \"index r g b\"");
        int32_t v[4];
        if (!read_number(words[0], 0, 255, &v[0]))
            return fail(msg, n, name, r.number, "index \"%s\" is not 0 to 255", words[0]);
        if (!read_numbers(words, 1, 3, 0, 255, &v[1]))
            return fail(msg, n, name, r.number, "colour values must be 0 to 255");
        // Three bytes an entry: index 2 fills rgb[6] to rgb[8].
        for (int32_t c = 0; c < 3; c++)
            rgb[v[0] * 3 + c] = static_cast<uint8_t>(v[1 + c]);
        if (defined)
            defined[v[0]] = 1;
    }
    return 1;
}

// Runs the directives in file order, since each relies on state set by earlier ones: "sheet" picks
// the bank and "key" maps characters for the cells after it. Drawing goes straight into sheets, so
// a failure leaves the pictures before it in place.
int32_t parse_sheet(const char *name, const char *text, size_t size, uint8_t (*sheets)[ASSET_SHEET_BYTES], char *msg,
                    size_t n) {
    LineReader r = start_reading(text, size);
    // Wider than a byte so that -1 can mark a character without a key beside the indices 0 to 255.
    int16_t keys[128];
    for (int16_t &k : keys)
        k = -1;
    keys[static_cast<unsigned char>('.')] = 0; // clear unless a file says otherwise
    int32_t bank = -1;
    Word words[8];
    while (next_line(&r)) {
        if (blank_or_comment(r))
            continue;
        // Seven words is the longest directive, "flip" with six numbers; anything longer returns 8
        // and fails the count tests below.
        int32_t count = split_words(r.line, r.length, words, 7);
        if (strcmp(words[0], "sheet") == 0) {
            if (count != 2 || !read_number(words[1], 0, 1, &bank))
                return fail(msg, n, name, r.number, "expected \"sheet 0\" or \"sheet 1\"");
        } else if (strcmp(words[0], "key") == 0) {
            // The key character is taken as it stands, so '#' can be a key too.
            const char *at = static_cast<const char *>(memchr(r.line, 'y', r.length)) + 1;
            // Only blanks can stand before the word "key", so the first 'y' in the line is its
            // last letter and at starts just past it.
            size_t rest = r.length - static_cast<size_t>(at - r.line);
            while (rest > 0 && (*at == ' ' || *at == '\t'))
                at++, rest--;
            int32_t index;
            // For "key # 5", at[0] is '#' and the split starts after it, finding the one word "5".
            // The blank demanded at at[1] refuses "key ab 5", and testing rest first keeps at[1]
            // inside the line.
            if (rest < 2 || (at[1] != ' ' && at[1] != '\t') || split_words(at + 1, rest - 1, words, 1) != 1 ||
                !read_number(words[0], 0, 255, &index))
                return fail(msg, n, name, r.number, "expected \"key CHARACTER INDEX\" with an index 0 to 255");
            unsigned char c = static_cast<unsigned char>(at[0]);
            // Leaves out the space and control characters, and keeps c within the 128 entries of
            // keys.
            if (c < 33 || c > 126)
                return fail(msg, n, name, r.number, "key must be a printable character");
            keys[c] = static_cast<int16_t>(index);
        } else if (strcmp(words[0], "cell") == 0 || strcmp(words[0], "flip") == 0) {
            int32_t is_cell = words[0][0] == 'c';
            int32_t v[6];
            // A cell's numbers start after its name, a flip's right after the directive. 256 is
            // allowed because a width or height may span the whole sheet.
            if (is_cell ? (count != 6 || !read_numbers(words, 2, 4, 0, 256, v))
                        : (count != 7 || !read_numbers(words, 1, 6, 0, 256, v)))
                return fail(msg,
                            n,
                            name,
                            r.number,
                            is_cell ? "expected \"cell NAME U V W H\"" : "expected \"flip U V W H FROM_U FROM_V\"");
            if (bank < 0)
                return fail(msg, n, name, r.number, "\"sheet\" must come before the first picture");
            int32_t u = v[0], y = v[1], w = v[2], h = v[3];
            // Each number may be in range while the sum is not: u 250 with w 8 would end at 258.
            // This also refuses a position of 256, as w and h are at least 1 here.
            if (w == 0 || h == 0 || u + w > 256 || y + h > 256)
                return fail(msg, n, name, r.number, "area %d,%d %dx%d does not fit the 256x256 sheet", u, y, w, h);
            uint8_t *sheet = sheets[bank];
            if (!is_cell) {
                if (v[4] + w > 256 || v[5] + h > 256)
                    return fail(msg, n, name, r.number, "source area does not fit the sheet");
                // The source row is copied out first, because the target may overlap it on the
                // same sheet and row.
                uint8_t copy[256];
                for (int32_t row = 0; row < h; row++) {
                    memcpy(copy, sheet + (v[5] + row) * 256 + v[4], static_cast<size_t>(w));
                    // Mirrors left to right: with w 4, column 0 takes copy[3] and column 3 takes
                    // copy[0].
                    for (int32_t col = 0; col < w; col++)
                        sheet[(y + row) * 256 + u + col] = copy[w - 1 - col];
                }
                continue;
            }
            // Pixel rows are read directly, without the blank and comment test, so '#' can be a
            // pixel and an empty line is an error of width.
            for (int32_t row = 0; row < h; row++) {
                if (!next_line(&r))
                    return fail(msg, n, name, r.number, "cell %s ends after %d of its %d rows", words[1], row, h);
                if (r.length != static_cast<size_t>(w))
                    return fail(msg,
                                n,
                                name,
                                r.number,
                                "row has %d pixels, cell %s is %d wide",
                                static_cast<int32_t>(r.length),
                                words[1],
                                w);
                for (int32_t col = 0; col < w; col++) {
                    // Made unsigned so that bytes above 127 fail the range test instead of
                    // becoming negative indices into keys.
                    unsigned char c = static_cast<unsigned char>(r.line[col]);
                    if (c < 33 || c > 126)
                        return fail(msg, n, name, r.number, "column %d holds character code %d, not a key", col + 1, c);
                    if (keys[c] < 0)
                        return fail(msg, n, name, r.number, "character '%c' in column %d has no key", c, col + 1);
                    sheet[(y + row) * 256 + u + col] = static_cast<uint8_t>(keys[c]);
                }
            }
        } else {
            return fail(msg, n, name, r.number, "unknown directive \"%s\"", words[0]);
        }
    }
    // A text without directives also succeeds and leaves the sheets untouched.
    return 1;
}
