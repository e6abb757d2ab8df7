// libcurl's easy interface, one handle per request: the sender makes a few requests a battle.
#include "runtime/sender/http_call.h"
#include <algorithm>
#include <curl/curl.h>
#include <mutex>
#include <stdlib.h>
#include <strings.h>

namespace {

// Makes one blocking HTTP request per call and returns what came back as a plain value. http_call
// gives libcurl a pointer to a Transfer on its own stack, through which the callbacks fill the
// answer and watch the stop flag while the transfer runs. An HTTP error such as 404 still counts
// as an answer and keeps its status; a transfer that fails or is stopped has status 0 and a reason
// in error.
struct Transfer {
    HttpAnswer *answer;
    const std::atomic<int32_t> *stop;
};

size_t on_body(char *data, size_t size, size_t count, void *user) {
    std::string &body = static_cast<Transfer *>(user)->answer->body;
    const size_t n = size * count;
    // Keeps only what still fits: with 65000 bytes held and 1000 arriving, 536 are added. The
    // inner min keeps the unsigned subtraction from wrapping.
    body.append(data, std::min(n, HTTP_BODY_MAX - std::min(body.size(), HTTP_BODY_MAX)));
    // The full count is returned even when bytes were dropped, because libcurl takes a smaller one
    // as a write error and ends the transfer.
    return n;
}

size_t on_header(char *data, size_t size, size_t count, void *user) {
    const size_t n = size * count;
    const char name[] = "retry-after:";
    // Header data has no terminating zero, so the length is checked before comparing, and the
    // value is copied into a string for strtol. " 120" gives 120; the date form of Retry-After
    // gives 0, as if no delay was named.
    if (n > sizeof name - 1 && strncasecmp(data, name, sizeof name - 1) == 0) {
        const std::string value(data + sizeof name - 1, n - (sizeof name - 1));
        static_cast<Transfer *>(user)->answer->retry_after = strtol(value.c_str(), nullptr, 10);
    }
    return n;
}

// libcurl calls this also while no data moves, so a stop is noticed during a silent wait for the
// server.
int on_progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const std::atomic<int32_t> *stop = static_cast<Transfer *>(user)->stop;
    return stop && stop->load() ? 1 : 0; // nonzero aborts the transfer
}

} // namespace

HttpAnswer http_call(const HttpRequest &request, const std::atomic<int32_t> *stop) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpAnswer answer;
    CURL *curl = curl_easy_init();
    if (!curl) {
        answer.error = "libcurl could not start a request";
        return answer;
    }
    Transfer transfer{&answer, stop};
    curl_slist *headers = nullptr;
    if (!request.content_type.empty())
        headers = curl_slist_append(headers, ("Content-Type: " + request.content_type).c_str());
    if (!request.token.empty())
        headers = curl_slist_append(headers, ("Authorization: Bearer " + request.token).c_str());
    headers = curl_slist_append(headers, "Expect:"); // no 100-continue round trip for a replay
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // CUSTOMREQUEST changes only the verb; the POSTFIELDS options are what make libcurl send a
    // body, for PATCH too. The bytes are not copied, so the request must live until the transfer
    // ends, and the explicit size lets them contain zeros.
    if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // a background thread: no SIGALRM for timeouts
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, HTTP_CONNECT_SECONDS);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, HTTP_TOTAL_SECONDS);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "talven");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default; without this on_progress would not run and *stop would
    // have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode done = curl_easy_perform(curl);
    if (done == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    } else {
        answer.status = 0;
        answer.error = curl_easy_strerror(done);
    }
    // libcurl uses the header list without copying it, so it is freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}
