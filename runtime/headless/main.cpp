// talven-headless: runs the game without a window and writes what it showed and played.
#include <stdio.h>
#include <string>
#include "runtime/common/whole_file.h"
#include "runtime/headless/options.h"
#include "runtime/headless/session.h"
#include "runtime/replay/replay.h"
#include "runtime/verify/verify.h"

// --verify: the server's verdict on one replay file, as one line; 0 when verified, 2 when not.
static int verify_file(const std::string &path) {
    std::vector<uint8_t> bytes;
    char message[4400];
    const VerifyLimits limits;
    // One byte past the cap reads, so a file over it is refused by the verifier with its reason.
    if (!read_whole_file(
            path.c_str(), "replay", WholeFileRules{limits.bytes + 1, 0, 0}, &bytes, message, sizeof message)) {
        fprintf(stderr, "talven-headless: %s\n", message);
        return 2;
    }
    const Verdict v = verify_replay(bytes.data(), bytes.size(), limits);
    if (v.verified) {
        printf("verified: score %llu, level %d, %u frames\n", 10ull * v.score, v.level + 1, (unsigned)v.frames);
        return 0;
    }
    if (v.decoded)
        printf("refused: score %llu, level %d, %u frames: %s\n",
               10ull * v.score,
               v.level + 1,
               (unsigned)v.frames,
               v.reason.c_str());
    else
        printf("refused: %s\n", v.reason.c_str());
    return 2;
}

int main(int argc, char **argv) {
    HeadlessOptions options;
    std::string error;
    if (!parse_options(argc, argv, &options, &error)) {
        fprintf(stderr, "talven-headless: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        fputs(headless_usage(), stdout);
        return 0;
    }
    if (options.version) {
        printf("talven-headless %s\n", replay_game_version());
        return 0;
    }
    if (!options.verify.empty())
        return verify_file(options.verify);
    SessionResult result;
    const bool ran = run_session(options, &result, &error);
    if (!result.warning.empty())
        fprintf(stderr, "talven-headless: %s\n", result.warning.c_str());
    if (!ran) {
        fprintf(stderr, "talven-headless: %s\n", error.c_str());
        return 2;
    }
    printf("%s\n", session_summary(result).c_str());
    if (result.save_failures > 0)
        return 2; // each failed save has been said on standard error
    if (!result.replay_check.empty()) {
        fprintf(stderr, "talven-headless: %s\n", result.replay_check.c_str());
        return 2;
    }
    return 0;
}
