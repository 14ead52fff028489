/*
 * Turns a frequency, a level and a length or decay into a mono buffer at RATE, and mixes such
 * buffers into longer ones. The struck voices get their tone from one shared routine that sums
 * damped sines and sizes the buffer from the slowest decay. The held voices size the buffer from
 * the requested length and shape it with raised-cosine ramps. Pad draws from the caller's Random,
 * so the order of calls that share a generator changes the sound.
 */
#include "instruments.h"

#include <algorithm>

namespace soundgen {
namespace {

// A saw with its step smoothed over one sample (polyBLEP), so high notes do not alias.
double Saw(double phase, double inc) {
    // Expects phase in [0, 1) and inc as the phase step per sample. The corrections make both
    // sides of the jump meet in the middle: at phase 0, v is -1 and t is 0, so v becomes 0, and
    // just below phase 1 it falls from 1 towards 0 as well.
    double v = 2.0 * phase - 1.0;
    if (phase < inc) {
        const double t = phase / inc;
        v -= t + t - t * t - 1.0;
    } else if (phase > 1.0 - inc) {
        const double t = (phase - 1.0) / inc;
        v -= t * t + t + t + 1.0;
    }
    return v;
}

// Damped sine partials. Oscillators and envelopes run as recurrences (a rotation and two
// multiplications per sample), and the note lasts until its slowest partial is 78 dB down, so
// it is never cut off audibly.
Buffer Partials(double freq, double amp, std::initializer_list<double> ratios, std::initializer_list<double> levels,
                std::initializer_list<double> decays, double attack) {
    // Only ratios bounds the loop below, so levels and decays need at least as many entries. A
    // slowest decay of 0.2 s gives a 1.8 s buffer.
    Buffer b(At(9.0 * *std::max_element(decays.begin(), decays.end())));
    auto r = ratios.begin();
    auto l = levels.begin();
    auto d = decays.begin();
    for (; r != ratios.end(); ++r, ++l, ++d) {
        const double f = freq * *r;
        // Partials above 19845 Hz are dropped, since they would come close to or fold back from
        // half the sample rate. For a bell at 2637 Hz the 8.933 partial would be 23556 Hz and is
        // skipped, while the 5.404 one at 14250 Hz stays.
        if (f > RATE * 0.45) continue;
        const double c = std::cos(TAU * f / RATE), sn = std::sin(TAU * f / RATE);
        const double rise = std::exp(-1.0 / (attack * RATE)), fall = std::exp(-1.0 / (*d * RATE));
        double x = 0, y = 1;  // y = cos, x = sin of the phase
        double up = 1, down = amp * *l;
        for (size_t i = 0; i < b.size(); ++i) {
            // x starts at 0 and so does 1 - up, so the note begins from zero without a click.
            b[i] += (1.0 - up) * down * x;
            // The new sine is held aside because the cosine update still needs the old one.
            const double nx = x * c + y * sn;
            y = y * c - x * sn;
            x = nx;
            up *= rise;
            down *= fall;
        }
    }
    return b;
}

}  // namespace

Buffer Bell(double freq, double amp, double decay) {
    // The pair at 1.0 and 1.0018 beats slowly: a 1000 Hz bell shimmers 1.8 times a second.
    Buffer b = Partials(freq, amp, {1.0, 1.0018, 2.756, 5.404, 8.933}, {0.7, 0.3, 0.3, 0.12, 0.05},
                        {decay, decay * 0.9, decay * 0.45, decay * 0.22, decay * 0.12}, 0.0008);
    return b;
}

Buffer Marimba(double freq, double amp) {
    // At 523 Hz this gives about 0.27 s; above about 1167 Hz the lower limit of 0.12 s holds.
    const double decay = std::clamp(140.0 / freq, 0.12, 0.6);  // low bars ring longer
    Buffer b = Partials(freq, amp, {1.0, 3.93, 9.54}, {1.0, 0.22, 0.05}, {decay, decay * 0.2, decay * 0.07}, 0.0015);
    // The felt mallet: a short, dull knock.
    Random noise(static_cast<uint64_t>(freq * 10));
    Biquad knock = Biquad::BandPass(freq * 2, 1.2, RATE);
    for (size_t i = 0; i < At(0.02) && i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        b[i] += amp * 0.25 * knock.Process(noise.Bipolar()) * std::exp(-t / 0.003);
    }
    return b;
}

Buffer EPiano(double freq, double amp, double length) {
    const double release = 0.25;
    // The release reaches zero at length + 0.25 s, which leaves 50 ms for the low-pass to settle.
    Buffer b(At(length + release + 0.05));
    OnePoleLowPass soft(3200, RATE);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // The modulation depth falls from 1.22 towards 0.12, so the note starts bright and
        // mellows.
        const double index = 1.1 * std::exp(-t / 0.35) + 0.12;
        const double mod = index * std::sin(TAU * freq * t);
        const double tine = 0.04 * std::exp(-t / 0.025) * std::sin(TAU * freq * 7.0 * t);
        const double env = Percussive(t, 0.002, 1.4) * (1.0 - Smooth(t - length, release));
        b[i] = soft.Process(amp * env * (std::sin(TAU * freq * t + mod) + tine));
    }
    return b;
}

Buffer Pad(double freq, double amp, double length, Random& random) {
    // Together the ramps cover at most 75% of the length, so the swell is complete before the
    // release begins.
    const double attack = std::min(1.6, length * 0.35), release = std::min(1.8, length * 0.4);
    Buffer b(At(length));
    double phases[3] = {random.Uniform(), random.Uniform(), random.Uniform()};
    const double detune[3] = {1.0, std::pow(2.0, 7.0 / 1200), std::pow(2.0, -6.0 / 1200)};
    Biquad low = Biquad::LowPass(900, 0.6, RATE);
    Biquad low2 = Biquad::LowPass(1400, 0.5, RATE);
    const double lfoPhase = random.Uniform();
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        double s = 0;
        for (int k = 0; k < 3; ++k) {
            const double inc = freq * detune[k] / RATE;
            s += Saw(phases[k], inc);
            phases[k] += inc;
            // One subtraction is enough while inc stays below 1, that is, freq below RATE.
            if (phases[k] >= 1.0) phases[k] -= 1.0;
        }
        if (i % 64 == 0) {
            // A slow breath in the filter keeps long chords alive without drawing attention.
            const double cutoff = 700 + 350 * std::sin(TAU * (0.07 * t + lfoPhase));
            Biquad next = Biquad::LowPass(cutoff, 0.6, RATE);
            // This runs at i = 0 too, so the starting cutoff of 900 Hz is replaced before the
            // first sample is filtered.
            low = next.WithStateOf(low);
        }
        const double env = Smooth(t, attack) * (1.0 - Smooth(t - (length - release), release));
        b[i] = amp * env * low2.Process(low.Process(s / 3.0));
    }
    return b;
}

Buffer Bass(double freq, double amp, double length) {
    Buffer b(At(length));
    OnePoleLowPass soft(600, RATE);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // The last factor eases the level from 1 towards 0.75, giving the note a soft front
        // without a separate attack sound.
        const double env = Smooth(t, 0.03) * (1.0 - Smooth(t - (length - 0.3), 0.3)) * (0.75 + 0.25 * std::exp(-t / 0.4));
        b[i] = soft.Process(amp * env * (std::sin(TAU * freq * t) + 0.18 * std::sin(TAU * 2 * freq * t)));
    }
    return b;
}

// dst never grows. With 100 samples in dst, start 95 and 10 in src, wrapping fills 95 to 99 and
// then 0 to 4; without it the last five are dropped. The modulo also copes with a src longer than
// dst, which goes round more than once.
void AddAt(Buffer& dst, const Buffer& src, size_t start, double gain, bool wrap) {
    const size_t n = dst.size();
    if (n == 0) return;
    for (size_t i = 0; i < src.size(); ++i) {
        size_t at = start + i;
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        dst[at] += src[i] * gain;
    }
}

}  // namespace soundgen
