/*
 * Converts colours between sRGB, linear light and CIELAB, simulates colour-vision deficiencies,
 * and measures how far apart two colours are. A packed 0xRRGGBB value goes through Linear,
 * optionally Simulate, then Lab, and two such results go to Ciede2000. The simulation works on
 * linear light, so gamma-encoded channels must be decoded first. Contrast takes packed colours
 * directly and compares their luminance, while SimulatePixel takes one 8-bit pixel through the
 * simulation and back.
 */
#include "color_vision.h"

#include <algorithm>
#include <cmath>

namespace colorvision {

const char* Name(Vision v) {
    switch (v) {
        case Vision::Normal: return "normal";
        case Vision::Protanopia: return "protanopia";
        case Vision::Deuteranopia: return "deuteranopia";
        case Vision::Tritanopia: return "tritanopia";
        case Vision::Greyscale: return "greyscale";
    }
    return "?";
}

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToGamma(double c) {
    // Clamping first keeps the result within 0 to 1, which SimulatePixel relies on to fit a byte.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
Vec Linear(unsigned rgb) {
    return {ToLinear(((rgb >> 16) & 255) / 255.0), ToLinear(((rgb >> 8) & 255) / 255.0), ToLinear((rgb & 255) / 255.0)};
}
// A null matrix means normal vision and returns the input unclamped. Otherwise the result is
// clamped, as a matrix can push a channel outside 0 to 1.
Vec Simulate(const Vec& lin, const Mat* m) {
    if (!m) return lin;
    Vec out{};
    for (int i = 0; i < 3; ++i) out[i] = std::clamp((*m)[i][0] * lin[0] + (*m)[i][1] * lin[1] + (*m)[i][2] * lin[2], 0.0, 1.0);
    return out;
}
Vec Lab(const Vec& lin) {
    // Gamma round trip keeps the clamp of the simulation honest.
    const Vec l = {ToLinear(ToGamma(lin[0])), ToLinear(ToGamma(lin[1])), ToLinear(ToGamma(lin[2]))};
    const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
    const double y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
    // The straight line replaces the cube root near black, where its slope would grow without
    // bound; the two meet at the threshold.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

namespace {
double Deg(double r) { return r * 180 / M_PI; }
double Rad(double d) { return d * M_PI / 180; }
}  // namespace

double Ciede2000(const Vec& a, const Vec& b) {
    const double c1 = std::hypot(a[1], a[2]), c2 = std::hypot(b[1], b[2]);
    const double cm = (c1 + c2) / 2;
    // Stretches the a axis for colours near grey: g is 0.5 at zero chroma and falls towards 0 as
    // chroma grows.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * a[1], a2 = (1 + g) * b[1];
    const double cp1 = std::hypot(a1, a[2]), cp2 = std::hypot(a2, b[2]);
    auto hue = [](double y, double x) {
        if (x == 0 && y == 0) return 0.0;
        double h = Deg(std::atan2(y, x));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(a[2], a1), h2 = hue(b[2], a2);
    const double dl = b[0] - a[0], dc = cp2 - cp1;
    double dh = 0;
    // Takes the short way round the hue circle: from 350 to 10 degrees the raw -340 becomes 20. A
    // grey has no hue, so the difference stays 0.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Rad(dh / 2));
    const double lm = (a[0] + b[0]) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        // The mean must also lie on the short side: 350 and 10 give 0, not 180, and 10 and 300
        // give 335. When one colour is grey its hue is 0, so the undivided sum is already the
        // other's hue.
        if (std::abs(h1 - h2) > 180) hm += h1 + h2 < 360 ? 360 : -360;
        hm /= 2;
    }
    const double t = 1 - 0.17 * std::cos(Rad(hm - 30)) + 0.24 * std::cos(Rad(2 * hm)) + 0.32 * std::cos(Rad(3 * hm + 6)) -
                     0.20 * std::cos(Rad(4 * hm - 63));
    const double dtheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    // Couples the chroma and hue differences, mostly for blues, as dtheta peaks at a mean hue of
    // 275 degrees.
    const double rt = -std::sin(Rad(2 * dtheta)) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) + rt * (dc / sc) * (dH / sh));
}

double Luminance(unsigned rgb) {
    const Vec l = Linear(rgb);
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}
double Contrast(unsigned a, unsigned b) {
    double la = Luminance(a), lb = Luminance(b);
    // Puts the lighter colour on top, so argument order does not matter and the ratio runs from 1
    // to 21.
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

Vec Simulate(const Vec& lin, Vision v) {
    switch (v) {
        case Vision::Protanopia: return Simulate(lin, &PROTAN);
        case Vision::Deuteranopia: return Simulate(lin, &DEUTAN);
        case Vision::Tritanopia: return Simulate(lin, &TRITAN);
        case Vision::Greyscale: {
            const double y = std::clamp(0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2], 0.0, 1.0);
            return {y, y, y};
        }
        case Vision::Normal: break;
    }
    return lin;
}

std::array<uint8_t, 3> SimulatePixel(uint8_t r, uint8_t g, uint8_t b, Vision v) {
    // Returns the exact input bytes without a round trip through floating point.
    if (v == Vision::Normal) return {r, g, b};
    const Vec out = Simulate(Vec{ToLinear(r / 255.0), ToLinear(g / 255.0), ToLinear(b / 255.0)}, v);
    auto ch = [](double c) { return static_cast<uint8_t>(std::lround(ToGamma(c) * 255.0)); };
    return {ch(out[0]), ch(out[1]), ch(out[2])};
}

}  // namespace colorvision
