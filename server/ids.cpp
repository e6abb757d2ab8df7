// Random ids and secrets from OpenSSL's generator, SHA-256 hashes.
#include "server/ids.h"
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <vector>

namespace {
// Each byte gives two digits, the high half first, so 0x3a becomes "3a" and the result is 2 * n
// long.
std::string hex(const unsigned char *p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out(2 * n, '0');
    for (size_t i = 0; i < n; i++) {
        out[2 * i] = digits[p[i] >> 4];
        out[2 * i + 1] = digits[p[i] & 15];
    }
    return out;
}
} // namespace

std::string random_hex(size_t bytes) {
    std::vector<unsigned char> b(bytes);
    // A failed generator throws, because b would otherwise go out as a guessable run of zeros.
    if (RAND_bytes(b.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("the random generator failed");
    return hex(b.data(), bytes);
}

std::string sha256_hex(const void *data, size_t size) {
    // The buffer fits any digest OpenSSL has; n comes back as 32 here, so the text is 64
    // characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(data, size, digest, &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return hex(digest, n);
}
