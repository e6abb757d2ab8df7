// Replays: a finished battle as its start and the panel of each frame, the file that holds it,
// recording one from a running game and playing it back.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>
#include "game/scene/battle_start.h"

constexpr uint16_t REPLAY_FORMAT = 1;            // the file layout's version (docs/replays.md)
constexpr size_t REPLAY_VERSION_MAX = 31;        // bytes of the game version's name
constexpr uint32_t REPLAY_FRAMES_MAX = 1u << 24; // about 78 hours: far beyond any battle

// The panel of one frame, and whether the host started a pause just before it.
struct ReplayFrame {
    int32_t pressed, x, y;
    int32_t pause;
};

struct Replay {
    std::string game_version; // the build that recorded it; another build's is refused
    BattleStart start{};      // settings and high score at the battle's start
    ReplayFrame before{};     // the panel on the frame that began the battle (movement starts there)
    int64_t recorded_at = 0;  // when the battle ended, seconds since 1970 (UTC)
    uint32_t score = 0;       // the battle's final score and level, as recorded
    int32_t level = 0;
    std::vector<ReplayFrame> frames; // from the battle's first frame to the one that ended it
};

// The version this build writes into its replays and accepts in them.
const char *replay_game_version(void);

// The file's bytes for a replay.
std::vector<uint8_t> replay_encode(const Replay &replay);
// Reads a replay from bytes. Refuses, with a one-line reason, another format or game version,
// a cut or damaged file; *replay is untouched then.
bool replay_decode(const uint8_t *data, size_t size, Replay *replay, std::string *error);

bool replay_write_file(const std::string &path, const Replay &replay, std::string *error);
bool replay_read_file(const std::string &path, Replay *replay, std::string *error);

// Watches a running game frame by frame and keeps each battle from its start; a battle that
// reaches the result screen is a finished replay, one left by RESET or the end is dropped.
struct ReplayRecorder {
    int32_t recording = 0;
    int32_t last_scene = -1;
    int32_t paused_after = 0; // the host's pause after the previous frame
    ReplayFrame input{};      // the panel given for the frame about to run
    Replay replay;
};

// Before each frame, with the panel about to be given to it (after any pause request).
void recorder_before_frame(ReplayRecorder *rec, int32_t pressed, int32_t x, int32_t y);
// After each frame; returns 1 when this frame finished a battle, which is then in rec->replay.
int32_t recorder_after_frame(ReplayRecorder *rec, int64_t now);

// Plays a replay on a started module: the battle is begun at once, each step runs one frame.
struct ReplayPlayback {
    const Replay *replay = nullptr;
    size_t next = 0;
    size_t left_battle = 0; // frames run when the battle scene was first left; 0 while it has not
};

// Call after rt_start, with saved files switched off (set_save_folder(nullptr)).
void playback_begin(ReplayPlayback *pb, const Replay *replay);
// The next frame's panel and pause, for a host that runs the frame itself; 0 after the last.
int32_t playback_next(ReplayPlayback *pb, ReplayFrame *frame);
// After each frame a host ran itself: notes when the battle ended, which must be its last frame.
void playback_after_frame(ReplayPlayback *pb);
// Runs the next frame; 0 when every frame has run (or the module has ended).
int32_t playback_step(ReplayPlayback *pb);
// After the last frame: 1 when the game ended as recorded, on the replay's last frame and not
// before; else 0 with a one-line reason.
int32_t playback_matches(const ReplayPlayback *pb, std::string *error);

// A game's frames with its replays around them, as the desktop player and the headless runner
// run them: a watched replay's panel in place of the live one, and each finished battle recorded.
struct ReplayDriver {
    const Replay *watched = nullptr; // played in place of the live panel, or null
    ReplayPlayback playback;
    ReplayFrame after_end{}; // past a watched replay's end the panel stays released where it was left
    int32_t record = 0;      // finished battles are recorded, into recorder.replay
    ReplayRecorder recorder;
};

// Runs one frame on a panel, as the host does it; returns the frame's result (0: the module ended).
using ReplayRunFrame = int32_t (*)(void *user, const ReplayFrame &panel);
// The plain way: the pause asked for, the panel set, the frame run.
int32_t replay_run_frame(void *user, const ReplayFrame &panel);

// Watches a replay from now on; call after rt_start, with saved files switched off.
void replay_driver_watch(ReplayDriver *d, const Replay *replay);
// 1 once every frame of the watched replay has run.
int32_t replay_driver_watched_all(const ReplayDriver *d);
// One frame: the watched replay's next panel (released past its end) or else the live one, its
// pause requested first, the recorder told before and after it. Returns run's result; *finished
// is 1 when the frame finished a recorded battle, which is then in d->recorder.replay.
int32_t replay_driver_frame(ReplayDriver *d, const ReplayFrame &live, ReplayRunFrame run, void *user, int64_t now,
                            int32_t *finished);

constexpr size_t REPLAY_KEEP_LAST = 20; // the newest replays kept in a folder
constexpr size_t REPLAY_KEEP_BEST = 5;  // and the best by score, however old

// The name a replay is stored under: talven-YYYYMMDD-HHMMSS-score-N.replay in local time.
std::string replay_file_name(const struct tm &when, uint32_t score);

// Writes the replay into dir (made when missing) under a name not taken yet, taken exclusively
// (another program storing one at the same moment gets another name), then removes the
// replays there that are neither among the newest REPLAY_KEEP_LAST nor the best REPLAY_KEEP_BEST.
// Files whose names are not a replay's are never touched. Returns the path written.
bool replay_store(const std::string &dir, const Replay &replay, const struct tm &when, std::string *path,
                  std::string *error);
