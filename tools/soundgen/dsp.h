#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Small building blocks for synthesis: everything runs in doubles at one sample rate.
namespace soundgen {

constexpr double TAU = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

// Deterministic noise so every build writes the same files.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform() {  // [0, 1)
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<double>(m_state >> 11) * (1.0 / 9007199254740992.0);
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double Bipolar() { return 2.0 * Uniform() - 1.0; }
    int Index(int n) { return static_cast<int>(Uniform() * n) % n; }

private:
    uint64_t m_state;
};

// Robert Bristow-Johnson's biquads.
class Biquad {
public:
    static Biquad LowPass(double freq, double q, double rate);
    static Biquad HighPass(double freq, double q, double rate);
    static Biquad BandPass(double freq, double q, double rate);
    // New coefficients, the old filter's memory: lets a filter sweep without clicks.
    Biquad WithStateOf(const Biquad& old) const {
        Biquad f = *this;
        f.x1 = old.x1;
        f.x2 = old.x2;
        f.y1 = old.y1;
        f.y2 = old.y2;
        return f;
    }
    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

class OnePoleLowPass {
public:
    OnePoleLowPass(double freq, double rate) : m_a(std::exp(-TAU * freq / rate)) {}
    double Process(double x) { return m_y = x + (m_y - x) * m_a; }

private:
    double m_a;
    double m_y = 0;
};

// A small plate-like reverb: parallel damped combs into series all-passes, one set per side with
// spread delays so the tail is wide.
class Reverb {
public:
    Reverb(double rate, double roomSize, double damping, double width = 1.0);
    void Process(double inL, double inR, double& outL, double& outR);

private:
    struct Comb {
        std::vector<double> line;
        size_t pos = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> line;
        size_t pos = 0;
    };
    double RunComb(Comb& c, double x);
    static double RunAllPass(AllPass& a, double x);
    std::vector<Comb> m_combL, m_combR;
    std::vector<AllPass> m_allL, m_allR;
    double m_feedback, m_damp, m_width;
};

// Amplitude envelope: exponential attack to 1, then exponential decay.
inline double Percussive(double t, double attack, double decay) {
    if (t < 0) return 0;
    return (1.0 - std::exp(-t / attack)) * std::exp(-t / decay);
}

// Smooth 0..1 over [0, length] (raised cosine).
inline double Smooth(double t, double length) {
    if (t <= 0) return 0;
    if (t >= length) return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double Peak(const Buffer& b);
double Rms(const Buffer& b);
void Scale(Buffer& b, double gain);
// Raised-cosine fades so a sound never starts or stops with a jump.
void FadeEnds(Buffer& b, double rate, double fadeIn, double fadeOut);

}  // namespace soundgen
