// Two to any power from a table of one octave, linearly interpolated: the synthesizer's pitch and
// filter sweeps run per sample, where pow and exp would cost most of its time.
#pragma once

// 2^x, within a few parts in a hundred million of the exact value, for |x| up to 1000.
double table_exp2(double x);
