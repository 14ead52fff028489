/*
 * Computes filter coefficients, runs a stereo reverb and measures or shapes whole buffers. The
 * three filter designs share one step that normalises their coefficients. The reverb sends a mono
 * mix through parallel combs and then through all-passes in series, once per side. Its delay lines
 * carry over between calls, so samples must be passed in order, one call each.
 */
#include "dsp.h"

#include <algorithm>

namespace soundgen {

// Divides everything by a0, so the stored filter has a leading coefficient of 1. a0 must not be
// zero; the designs below pass 1 + alpha, which is above 1 for a positive q and a frequency
// between 0 and half the rate.
Biquad Biquad::Make(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

Biquad Biquad::LowPass(double freq, double q, double rate) {
    const double w = TAU * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    // At a quarter of the rate with q = 0.5, c is 0 and alpha 1, which gives b = 0.25, 0.5, 0.25
    // and a1 = a2 = 0: a constant signal passes at gain 1.
    return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double freq, double q, double rate) {
    const double w = TAU * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    // The three b values add up to 0, so a constant signal is removed.
    return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(double freq, double q, double rate) {
    const double w = TAU * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// Maps a room size of 0 to 1 onto a feedback of 0.7 to 0.98. It has to stay below 1, or the echoes
// would not die away.
Reverb::Reverb(double rate, double roomSize, double damping, double width)
    : m_feedback(0.7 + 0.28 * roomSize), m_damp(damping), m_width(width) {
    // Mutually prime delays (in 44.1 kHz samples), scaled to the rate; the right side is offset.
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int alls[] = {556, 441, 341, 225};
    // At 48 kHz the first comb of 1116 samples becomes 1214, the fraction being cut off, so the
    // echo times in seconds stay nearly the same.
    const double k = rate / 44100.0;
    for (int d : combs) {
        m_combL.push_back({std::vector<double>(static_cast<size_t>(d * k)), 0, 0});
        m_combR.push_back({std::vector<double>(static_cast<size_t>((d + 23) * k)), 0, 0});
    }
    for (int d : alls) {
        m_allL.push_back({std::vector<double>(static_cast<size_t>(d * k)), 0});
        m_allR.push_back({std::vector<double>(static_cast<size_t>((d + 23) * k)), 0});
    }
}

double Reverb::RunComb(Comb& c, double x) {
    const double y = c.line[c.pos];
    // A one-pole low-pass in the feedback path: the higher the damping, the faster the high tones
    // fade from one echo to the next.
    c.store = y * (1 - m_damp) + c.store * m_damp;
    c.line[c.pos] = x + c.store * m_feedback;
    if (++c.pos == c.line.size()) c.pos = 0;
    return y;
}

double Reverb::RunAllPass(AllPass& a, double x) {
    const double delayed = a.line[a.pos];
    const double y = delayed - x;
    a.line[a.pos] = x + delayed * 0.5;
    if (++a.pos == a.line.size()) a.pos = 0;
    return y;
}

void Reverb::Process(double inL, double inR, double& outL, double& outR) {
    const double in = (inL + inR) * 0.015;  // the combs add up: keep the input small
    double l = 0, r = 0;
    for (auto& c : m_combL) l += RunComb(c, in);
    for (auto& c : m_combR) r += RunComb(c, in);
    // Each all-pass takes the output of the one before, unlike the combs, which all get the same
    // input and are summed.
    for (auto& a : m_allL) l = RunAllPass(a, l);
    for (auto& a : m_allR) r = RunAllPass(a, r);
    // Width 1 gives weights 1 and 0, keeping the sides apart; width 0 gives 0.5 and 0.5, the same
    // signal on both. The result holds no dry signal.
    const double wet1 = 0.5 * (1 + m_width), wet2 = 0.5 * (1 - m_width);
    outL = l * wet1 + r * wet2;
    outR = r * wet1 + l * wet2;
}

double Peak(const Buffer& b) {
    double p = 0;
    for (double x : b) p = std::max(p, std::fabs(x));
    return p;
}

double Rms(const Buffer& b) {
    // An empty buffer would otherwise divide zero by zero.
    if (b.empty()) return 0;
    double s = 0;
    for (double x : b) s += x * x;
    return std::sqrt(s / static_cast<double>(b.size()));
}

void Scale(Buffer& b, double gain) {
    for (double& x : b) x *= gain;
}

void FadeEnds(Buffer& b, double rate, double fadeIn, double fadeOut) {
    const size_t n = b.size();
    // Times become whole samples: 0.01 s at 44.1 kHz is 441. The loops also stop at the buffer's
    // length, so a fade longer than the sound stays in bounds, and where both fades overlap their
    // gains multiply. A fade of zero length leaves its end unchanged.
    const auto in = static_cast<size_t>(fadeIn * rate), out = static_cast<size_t>(fadeOut * rate);
    for (size_t i = 0; i < n && i < in; ++i) b[i] *= Smooth(static_cast<double>(i), static_cast<double>(in));
    for (size_t i = 0; i < n && i < out; ++i)
        b[n - 1 - i] *= Smooth(static_cast<double>(i), static_cast<double>(out));
}

}  // namespace soundgen
