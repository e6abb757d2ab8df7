// Clean vector registers for the module's frame, on processors where a dirty upper half slows it.
#pragma once

// After code that leaves the upper halves of the vector registers in use (the system's xxhash does,
// in the vector form it picks, for a state checksum over more than 240 bytes), some processors run
// every 128-bit SSE instruction that is not VEX-encoded with a merge of those halves, at about half
// speed. The module is built for every x86-64 and uses SSE, and a front end may run any library
// between frames, so the driver clears them before each frame: one instruction, where there is AVX.
void rt_clean_vector_state(void);
