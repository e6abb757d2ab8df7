// CRC-32 (the reflected 0xEDB88320 polynomial zlib and PNG use): the replay file's checksum.
#pragma once
#include <stddef.h>
#include <stdint.h>

uint32_t replay_crc32(const uint8_t *data, size_t size);
