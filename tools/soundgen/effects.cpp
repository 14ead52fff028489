#include "effects.h"

#include <algorithm>

#include "instruments.h"

namespace soundgen {
namespace {

double T(size_t i) { return static_cast<double>(i) / RATE; }

// A little room around a dry sound; the tail stays inside the buffer's length.
void Room(Buffer& b, double wet, double size = 0.5, double damping = 0.5) {
    Reverb reverb(RATE, size, damping, 0.0);
    for (double& x : b) {
        double l, r;
        reverb.Process(x, x, l, r);
        x += wet * 0.5 * (l + r);
    }
}

void LowPass(Buffer& b, double freq) {
    Biquad f = Biquad::LowPass(freq, 0.707, RATE);
    for (double& x : b) x = f.Process(x);
}

// Noise through a band-pass whose centre glides from f0 to f1.
Buffer SweptNoise(double seconds, double f0, double f1, double q, uint64_t seed) {
    Buffer b(At(seconds));
    Random noise(seed);
    Biquad band = Biquad::BandPass(f0, q, RATE);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % 32 == 0) {
            const double k = T(i) / seconds;
            band = Biquad::BandPass(f0 * std::pow(f1 / f0, k), q, RATE).WithStateOf(band);
        }
        b[i] = band.Process(noise.Bipolar());
    }
    return b;
}

Buffer Click() {
    // The ends fade over 5 ms, so the body rings a little longer than a bare tick would.
    Buffer b(At(0.06));
    Random noise(11);
    Biquad tick = Biquad::BandPass(3600, 1.5, RATE);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = std::sin(TAU * 1760 * t) * Percussive(t, 0.002, 0.012) +
               0.5 * std::sin(TAU * 2640 * t) * Percussive(t, 0.002, 0.007) +
               0.5 * tick.Process(noise.Bipolar()) * Percussive(t, 0.002, 0.004);
    }
    return b;
}

// A piece landing: a small wooden block with a glassy overtone, tapped softly.
Buffer Drop() {
    Buffer b(At(0.22));
    Random noise(23);
    OnePoleLowPass felt(1800, RATE);
    const double f0 = 620;
    double phase[4] = {0, 0, 0, 0};
    const double ratios[4] = {1.0, 2.57, 4.21, 5.03};
    const double levels[4] = {1.0, 0.45, 0.18, 0.1};
    const double decays[4] = {0.05, 0.024, 0.013, 0.03};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double bend = 1.0 + 0.04 * std::exp(-t / 0.008);  // the knock settles in pitch
        double s = 0;
        for (int k = 0; k < 4; ++k) {
            phase[k] += TAU * f0 * ratios[k] * bend / RATE;
            s += levels[k] * Percussive(t, 0.0006, decays[k]) * std::sin(phase[k]);
        }
        // The contact peaks as the 5 ms fade-in opens, so the tap keeps its knock.
        s += 0.45 * felt.Process(noise.Bipolar()) * Percussive(t, 0.0015, 0.004);
        b[i] = s;
    }
    LowPass(b, 6000);
    Room(b, 0.12, 0.3, 0.6);
    return b;
}

Buffer Cancel() {
    Buffer b(At(0.2));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double f = 262 + (392 - 262) * std::exp(-t / 0.04);
        phase += TAU * f / RATE;
        b[i] = Percussive(t, 0.004, 0.055) * (std::sin(phase) + 0.22 * std::sin(3 * phase) + 0.1 * std::sin(2 * phase));
    }
    LowPass(b, 1500);
    return b;
}

Buffer Arpeggio(std::initializer_list<double> notes, double spacing, double decay, double seconds, double wet,
                bool marimba) {
    Buffer b(At(seconds));
    int k = 0;
    for (double n : notes) {
        const double amp = 0.8 + 0.05 * k;
        const Buffer note = marimba ? Marimba(NoteHz(n), amp) : Bell(NoteHz(n), amp, decay);
        AddAt(b, note, At(spacing * k), 1.0);
        if (marimba) AddAt(b, Bell(NoteHz(n + 12), 0.18, decay), At(spacing * k), 1.0);
        ++k;
    }
    Room(b, wet, 0.6, 0.4);
    return b;
}

Buffer Clear() { return Arpeggio({84, 88, 91, 96}, 0.05, 0.2, 0.75, 0.3, false); }

Buffer Result() {
    Buffer b = Arpeggio({72, 76, 79, 84, 88}, 0.09, 0.4, 1.6, 0.0, true);
    // The last note opens into a soft chord that carries the arrival.
    Random random(5);
    for (double n : {60.0, 64.0, 67.0, 72.0}) AddAt(b, Pad(NoteHz(n), 0.12, 1.15, random), At(0.36), 1.0);
    Room(b, 0.35, 0.7, 0.4);
    return b;
}

Buffer Hint() {
    Buffer b(At(0.7));
    Random random(31);
    const double scale[] = {96, 98, 100, 103, 105, 108, 110};  // C major pentatonic, high
    for (int k = 0; k < 11; ++k) {
        const double onset = 0.03 * k + random.Range(0, 0.012);
        const int step = std::min(6, k * 6 / 10 + random.Index(2));  // a sparkle that rises
        AddAt(b, Bell(NoteHz(scale[step]), random.Range(0.35, 0.7) * (1.0 - 0.05 * k), 0.07), At(onset), 1.0);
    }
    Buffer air = SweptNoise(0.45, 5000, 9000, 2.0, 37);
    for (size_t i = 0; i < air.size(); ++i) air[i] *= 0.12 * Percussive(T(i), 0.08, 0.12);
    AddAt(b, air, 0, 1.0);
    Room(b, 0.3, 0.6, 0.3);
    return b;
}

Buffer Prepare() {
    Buffer b(At(0.6));
    Buffer swish = SweptNoise(0.5, 400, 2600, 1.4, 41);
    for (size_t i = 0; i < swish.size(); ++i) swish[i] *= 0.5 * Smooth(T(i), 0.22) * std::exp(-std::max(0.0, T(i) - 0.22) / 0.07);
    AddAt(b, swish, 0, 1.0);
    AddAt(b, EPiano(NoteHz(79), 0.35, 0.12), At(0.16), 1.0);
    AddAt(b, EPiano(NoteHz(86), 0.4, 0.14), At(0.26), 1.0);
    Room(b, 0.2, 0.5, 0.4);
    return b;
}

// Applause: many hands, each clap a short knock of filtered noise with its own small echoes.
Buffer Clap() {
    Buffer b(At(1.5));
    Random random(47);
    for (int k = 0; k < 110; ++k) {
        // Most hands join at once, a few trail off.
        const double u = random.Uniform();
        const double onset = 0.9 * u * u + random.Range(0, 0.06);
        const double centre = random.Range(900, 2300);
        Biquad band = Biquad::BandPass(centre, random.Range(0.9, 1.6), RATE);
        const double amp = random.Range(0.3, 1.0) * (1.0 - 0.6 * onset);
        Buffer clap(At(0.05));
        for (size_t i = 0; i < clap.size(); ++i) {
            const double t = T(i);
            const double env = std::exp(-t / 0.005) + 0.5 * Percussive(t - 0.004, 0.0005, 0.004) +
                               0.25 * Percussive(t - 0.009, 0.0005, 0.006);
            clap[i] = amp * env * band.Process(random.Bipolar());
        }
        AddAt(b, clap, At(onset), 1.0);
    }
    LowPass(b, 7000);
    // Claps are all peaks; round them off so the burst is heard at the level of the other sounds.
    Scale(b, 1.0 / Peak(b));
    for (double& x : b) x = std::tanh(2.5 * x);
    Room(b, 0.25, 0.5, 0.5);
    return b;
}

Buffer Restore() {
    Buffer b(At(0.4));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double f = 523.25 * std::pow(784.0 / 523.25, Smooth(t, 0.16));
        phase += TAU * f / RATE;
        b[i] = 0.6 * Smooth(t, 0.02) * std::exp(-t / 0.12) * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
    AddAt(b, Bell(NoteHz(91), 0.35, 0.09), At(0.15), 1.0);
    Room(b, 0.2, 0.5, 0.4);
    return b;
}

Buffer DialogPair(double first, double second, double seconds, double amp) {
    Buffer b(At(seconds));
    AddAt(b, EPiano(NoteHz(first), amp, 0.06), 0, 1.0);
    AddAt(b, EPiano(NoteHz(second), amp, 0.08), At(0.06), 1.0);
    Buffer air = SweptNoise(0.12, first > second ? 3000 : 1200, first > second ? 1200 : 3000, 1.0, 53);
    for (size_t i = 0; i < air.size(); ++i) air[i] *= 0.08 * Percussive(T(i), 0.02, 0.03);
    AddAt(b, air, 0, 1.0);
    Room(b, 0.15, 0.4, 0.5);
    return b;
}

// A piece lifted off the tray or the board: a light, rising wooden tick, softer and higher than
// the landing so the two read as a pair.
Buffer Pick() {
    Buffer b(At(0.12));
    Random noise(31);
    OnePoleLowPass felt(2600, RATE);
    double phase[2] = {0, 0};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double rise = 1.0 + 0.06 * (1.0 - std::exp(-t / 0.02));  // a small upward lift
        phase[0] += TAU * 880 * rise / RATE;
        phase[1] += TAU * 880 * 2.71 * rise / RATE;
        double s = 0.8 * Percussive(t, 0.001, 0.028) * std::sin(phase[0]) +
                   0.25 * Percussive(t, 0.001, 0.012) * std::sin(phase[1]);
        s += 0.25 * felt.Process(noise.Bipolar()) * Percussive(t, 0.0015, 0.003);
        b[i] = s;
    }
    LowPass(b, 7000);
    Room(b, 0.08, 0.25, 0.6);
    return b;
}

Buffer Reward() {
    Buffer b(At(0.78));
    int k = 0;
    for (double n : {88.0, 95.0, 100.0}) {
        AddAt(b, Bell(NoteHz(n), 0.7 - 0.1 * k, 0.3), At(0.07 * k), 1.0);
        ++k;
    }
    Room(b, 0.35, 0.7, 0.3);
    return b;
}

}  // namespace

std::vector<Effect> MakeEffects() {
    return {
        {"click", Click()},
        {"drop", Drop()},
        {"pick", Pick()},
        {"cancel", Cancel()},
        {"clear", Clear()},
        {"result", Result()},
        {"hint", Hint()},
        {"prepare", Prepare()},
        {"clap", Clap()},
        {"restore", Restore()},
        {"dialog_open", DialogPair(79, 84, 0.3, 0.5)},
        {"dialog_close", DialogPair(84, 79, 0.26, 0.4)},
        {"reward", Reward()},
    };
}

}  // namespace soundgen
