// Parsers for the asset text formats: the palette list and the sheet pixel grids.
#pragma once
#include <stddef.h>
#include <stdint.h>

constexpr int32_t ASSET_SHEET_BYTES = 256 * 256;
constexpr int32_t ASSET_PALETTE_BYTES = 256 * 3;

// Both formats are UTF-8 or ASCII text; a byte-order mark at the start is skipped, and numbers are
// written as every host number is (runtime/common/number.h).

// "index r g b" lines; '#' starts a comment. Each listed entry is written into rgb and marked in
// defined (256 flags, may be null). Returns 1, or 0 with "name:line: reason" in msg.
int32_t parse_palette(const char *name, const char *text, size_t size, uint8_t *rgb, uint8_t *defined, char *msg,
                      size_t n);

// A sheet file: "sheet B", "key C INDEX", "cell NAME U V W H" followed by H rows of W key
// characters ('.' is index 0 unless keyed otherwise), and "flip U V W H FROM_U FROM_V" (a mirrored
// copy of an area of the same sheet).
// Draws into sheets[B]. Returns 1, or 0 with "name:line: reason" in msg.
int32_t parse_sheet(const char *name, const char *text, size_t size, uint8_t (*sheets)[ASSET_SHEET_BYTES], char *msg,
                    size_t n);
