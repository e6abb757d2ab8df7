// The one-octave table behind table_exp2.
#include "runtime/audio/exp2_table.h"
#include <math.h>
#include <stdint.h>
#include <string.h>

namespace {

constexpr int kSteps = 2048; // linear steps of the octave: error (ln 2 / steps)^2 / 8, about 1.4e-8

struct Octave {
    double at[kSteps + 1];
    Octave() {
        for (int i = 0; i <= kSteps; i++) {
            at[i] = exp2(static_cast<double>(i) / kSteps);
        }
    }
};

const Octave kOctave;

} // namespace

// 2^n for a whole n from -1022 to 1023, put straight into the exponent bits.
static double whole_power(int n) {
    const uint64_t bits = static_cast<uint64_t>(n + 1023) << 52;
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

double table_exp2(double x) {
    x = x < -1000.0 ? -1000.0 : x > 1000.0 ? 1000.0 : x;
    int whole = static_cast<int>(x); // towards zero, then down for negative fractions
    whole -= x < whole;
    const double step = (x - whole) * kSteps;
    // A fraction a hair below 0 rounds up to a whole octave: it takes the table's last step.
    const int i = step < kSteps ? static_cast<int>(step) : kSteps - 1;
    const double v = kOctave.at[i] + (kOctave.at[i + 1] - kOctave.at[i]) * (step - i);
    return v * whole_power(whole);
}
