// The server's command line.
#include "server/options.h"
#include <string.h>
#include "runtime/common/number.h"

// Holds the help text and turns the command line into ServerOptions. Parsing takes an optional
// command word, then walks the arguments, trying plain flags first, then a table of text options
// and a table of ranged numbers, and last the words of an admin command. The tables point at the
// fields they fill, so values land in the options as they are read, and a failed parse can leave
// them partly changed. Checks that need the whole line, such as splitting a port off the listen
// address, follow the loop. The defaults in the help text are typed by hand and must be kept equal
// to the initial values in the structs.
const char *server_usage(void) {
    return "usage: talven-ranking [serve] [options]     the ranking server\n"
           "       talven-ranking migrate [--db URL]    apply the database's migrations and stop\n"
           "       talven-ranking admin [--db URL] COMMAND\n"
           "admin commands: list-runs, hide-run ID, show-run ID, rename-player ID NAME, ban-player ID, unban-player "
           "ID\n"
           "options:\n"
           "  --db URL               sqlite:PATH (default sqlite:talven-ranking.db) or postgresql://...\n"
           "  --listen ADDRESS[:PORT] default 127.0.0.1; put TLS in a reverse proxy in front\n"
           "  --port N               default 8090; 0 takes a free one and prints it\n"
           "  --site DIR             the web player's site, served at /\n"
           "  --pages DIR            the ranking pages from DIR instead of the built-in ones\n"
           "  --threads N            connections served at once (default 8)\n"
           "  --read-timeout S       seconds a client may stall while sending (default 10)\n"
           "  --write-timeout S      seconds a client may stall while receiving (default 10)\n"
           "  --max-replay-bytes N   the largest replay taken (default 8388608)\n"
           "  --max-frames N         the longest replay taken, in frames (default 864000: 4 hours)\n"
           "  --queue-max N          queued runs past which submissions get 503 (default 10000)\n"
           "  --rate-address N       API requests a minute from one address (default 600; 0: no limit)\n"
           "  --rate-token N         submissions and renames a minute with one token (default 30; 0: none)\n"
           "  --behind-proxy         the client's address is the last one of X-Forwarded-For\n"
           "  --allow-origin ORIGIN  another origin whose pages may call the API\n"
           "  --board-fresh-ms N     how long a computed board is served (default 1000)\n"
           "  --poll-ms N            how often the worker looks for runs (default 250)\n"
           "  --no-worker            serve only; other processes verify\n"
           "  --clock-start SECONDS  the server's clock begins at this time (for tests)\n"
           "  --version              the game version, which the replays it verifies must match\n"
           "  --help                 this text\n";
}

bool parse_server_options(int argc, const char *const *argv, ServerOptions *o, std::string *error) {
    int i = 1;
    // A command word counts only as the first argument; without one, o->command keeps its default,
    // "serve".
    if (i < argc &&
        (std::string(argv[i]) == "serve" || std::string(argv[i]) == "migrate" || std::string(argv[i]) == "admin"))
        o->command = argv[i++];
    // One numeric option: its name, its range and where the value goes. Exactly one of wide and
    // narrow is set, to match the field's width, and a row using narrow needs a high that fits in
    // 32 bits.
    struct Number {
        const char *name;
        int64_t low, high;
        int64_t *wide;
        int32_t *narrow;
    };
    // These two limits have types that neither pointer in Number fits, so they are parsed through
    // 64-bit locals and copied back after the loop. Starting from the current limits keeps the
    // defaults when the options are absent.
    int64_t bytes = static_cast<int64_t>(o->api.limits.bytes), frames = o->api.limits.frames;
    const Number numbers[] = {
        {"--port", 0, 65535, nullptr, &o->port},
        {"--threads", 1, 1024, nullptr, &o->threads},
        {"--read-timeout", 1, 3600, nullptr, &o->read_timeout},
        {"--write-timeout", 1, 3600, nullptr, &o->write_timeout},
        {"--max-replay-bytes", 64, 1ll << 30, &bytes, nullptr},
        {"--max-frames", 1, REPLAY_FRAMES_MAX, &frames, nullptr},
        {"--queue-max", 1, 1ll << 40, &o->api.queue_max, nullptr},
        {"--rate-address", 0, 1000000000, nullptr, &o->api.rate_address},
        {"--rate-token", 0, 1000000000, nullptr, &o->api.rate_token},
        {"--board-fresh-ms", 0, 3600000, nullptr, &o->board_fresh_ms},
        {"--poll-ms", 1, 60000, nullptr, &o->poll_ms},
        {"--clock-start", 0, 1ll << 40, &o->clock_start, nullptr},
    };
    // texts and text_names are matched by index, so a new text option goes at the same place in
    // both.
    std::string *const texts[] = {&o->db, &o->listen, &o->api.site_dir, &o->api.pages_dir, &o->api.allow_origin};
    const char *const text_names[] = {"--db", "--listen", "--site", "--pages", "--allow-origin"};
    for (; i < argc; i++) {
        const std::string arg = argv[i];
        // Only sets a flag and parsing goes on, so a bad option after --help still fails.
        if (arg == "--help") {
            o->help = true;
            continue;
        }
        if (arg == "--version") {
            o->version = true;
            continue;
        }
        if (arg == "--no-worker") {
            o->worker = false;
            continue;
        }
        if (arg == "--behind-proxy") {
            o->api.behind_proxy = true;
            continue;
        }
        bool known = false;
        for (size_t t = 0; t < sizeof text_names / sizeof text_names[0] && !known; t++) {
            if (arg != text_names[t])
                continue;
            known = true;
            // An empty value is refused like a missing one. Anything else is taken as it stands,
            // even another option: "--db --help" sets the database to "--help".
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                *error = arg + " needs a value";
                return false;
            }
            *texts[t] = argv[++i];
        }
        for (const Number &n : numbers) {
            if (known || arg != n.name)
                continue;
            known = true;
            int64_t v = 0;
            // A missing value is passed on as an empty string, so i never steps past the end of
            // argv.
            const char *value = i + 1 < argc ? argv[++i] : "";
            if (!parse_number(value, strlen(value), n.low, n.high, &v)) {
                *error = arg + " needs a whole number from " + std::to_string(n.low) + " to " + std::to_string(n.high) +
                         ", not '" + value + "'";
                return false;
            }
            if (n.wide)
                *n.wide = v;
            else
                *n.narrow = static_cast<int32_t>(v);
        }
        if (known)
            continue;
        // The first word that is no option starts the admin command, and everything from it on is
        // handed over unparsed. The server's own options must therefore come before it: in "admin
        // list-runs --db URL" the --db belongs to the admin command.
        if (o->command == "admin" && arg.rfind("--", 0) != 0) {
            o->admin.assign(argv + i, argv + argc);
            break;
        }
        *error = "unknown option '" + arg + "' (try --help)";
        return false;
    }
    // --listen HOST:PORT (or [V6]:PORT) names the port too.
    const size_t colon = o->listen.rfind(':');
    if (colon != std::string::npos && (o->listen.find(':') == colon || o->listen[0] == '[')) {
        int64_t port = 0;
        const std::string digits = o->listen.substr(colon + 1);
        if (!parse_number(digits.c_str(), digits.size(), 0, 65535, &port)) {
            *error = "--listen takes ADDRESS or ADDRESS:PORT, not '" + o->listen + "'";
            return false;
        }
        // Runs after the loop, so a port in --listen wins over --port whichever came first.
        o->port = static_cast<int32_t>(port);
        o->listen = o->listen.substr(0, colon);
        // The brackets serve only to set the port apart; "[::1]" is stored as "::1".
        if (o->listen.size() > 2 && o->listen.front() == '[' && o->listen.back() == ']')
            o->listen = o->listen.substr(1, o->listen.size() - 2);
    }
    o->api.limits.bytes = static_cast<size_t>(bytes);
    o->api.limits.frames = static_cast<uint32_t>(frames);
    // With --help the missing command is let through, so that "admin --help" reaches the usage
    // text.
    if (o->command == "admin" && o->admin.empty() && !o->help) {
        *error = "admin needs a command (try --help)";
        return false;
    }
    return true;
}
