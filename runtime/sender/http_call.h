// One HTTP request to the world ranking with libcurl, bounded in time and stoppable.
#pragma once
#include <atomic>
#include <stdint.h>
#include <string>
#include <vector>

struct HttpRequest {
    std::string method = "GET", url;
    std::string content_type; // with a body
    std::vector<uint8_t> body;
    std::string token; // sent as Authorization: Bearer, never logged
};

struct HttpAnswer {
    long status = 0;      // 0: no answer (no network, refused, timed out, stopped)
    std::string body;     // at most HTTP_BODY_MAX bytes of it
    long retry_after = 0; // seconds, when the server gave Retry-After
    std::string error;    // why there was no answer
};

constexpr size_t HTTP_BODY_MAX = 64 * 1024;
constexpr long HTTP_CONNECT_SECONDS = 10;
constexpr long HTTP_TOTAL_SECONDS = 60;

// Makes the request; returns early with no answer once *stop is set.
HttpAnswer http_call(const HttpRequest &request, const std::atomic<int32_t> *stop);
