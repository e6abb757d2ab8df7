// The player's frame clock: whole game frames out of elapsed ticks, remainder carried exactly.
#include "runtime/frontend/frame_pacer.h"

void pacer_start(FramePacer *pacer, uint64_t freq, uint64_t now) {
    pacer->freq = freq > 0 ? freq : 1;
    pacer->last = now;
    pacer->owed = pacer->freq; // one frame's worth: the first frame runs at once
}

uint32_t pacer_due(FramePacer *pacer, uint64_t now) {
    // A clock that steps back (it should not) counts as no time passed.
    const uint64_t elapsed = now > pacer->last ? now - pacer->last : 0;
    pacer->last = now;
    // Elapsed ticks are scaled by the rate so frames come out of integer division alone;
    // a cap of a second of owed time keeps the product far from overflow.
    const uint64_t limit = static_cast<uint64_t>(PACER_RATE) * pacer->freq;
    pacer->owed += elapsed < pacer->freq ? elapsed * PACER_RATE : limit;
    if (pacer->owed > limit)
        pacer->owed = limit;
    uint64_t frames = pacer->owed / pacer->freq;
    if (frames > PACER_MAX_BURST) {
        frames = PACER_MAX_BURST;
        pacer->owed %= pacer->freq; // drop the backlog, keep the phase
    } else {
        pacer->owed -= frames * pacer->freq;
    }
    return static_cast<uint32_t>(frames);
}

uint64_t pacer_ticks_to_next(const FramePacer *pacer, uint64_t now) {
    if (pacer->owed >= pacer->freq)
        return 0;
    const uint64_t missing = pacer->freq - pacer->owed; // in ticks x PACER_RATE
    const uint64_t wait = (missing + PACER_RATE - 1) / PACER_RATE;
    const uint64_t since = now > pacer->last ? now - pacer->last : 0;
    return since >= wait ? 0 : wait - since;
}
