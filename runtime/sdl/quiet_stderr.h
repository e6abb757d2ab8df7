// Silencing the libraries under SDL while it looks for devices: with no sound card or display they print their own chatter.
#pragma once

// Standard error goes to /dev/null from quiet_begin until quiet_end, which puts it back and
// returns nothing; the player then says what happened in one line of its own.
struct QuietStderr {
    int saved; // the real standard error, -1 when it could not be set aside
};

void quiet_begin(QuietStderr *q);
void quiet_end(QuietStderr *q);
