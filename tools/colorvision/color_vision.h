#pragma once
#include <array>
#include <cstdint>

// How colours look with colour-vision deficiencies, and how far apart two colours are.
// Protanopia, deuteranopia and tritanopia follow Machado, Oliveira and Fernandes (2009) at severity
// 1, applied in linear RGB; greyscale keeps the relative luminance alone.
namespace colorvision {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Greyscale };
inline constexpr Vision ALL_VISIONS[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                         Vision::Tritanopia, Vision::Greyscale};
const char* Name(Vision v);

inline constexpr Mat PROTAN = {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
inline constexpr Mat DEUTAN = {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
inline constexpr Mat TRITAN = {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

double ToLinear(double c);
double ToGamma(double c);
// 0xRRGGBB in sRGB to linear RGB.
Vec Linear(unsigned rgb);
// Linear RGB through a deficiency matrix (none: unchanged), clamped to [0, 1].
Vec Simulate(const Vec& lin, const Mat* m);
Vec Simulate(const Vec& lin, Vision v);
// One 8-bit sRGB pixel as it looks with `v`.
std::array<uint8_t, 3> SimulatePixel(uint8_t r, uint8_t g, uint8_t b, Vision v);

// CIE L*a*b* (D65) of a linear RGB colour, and the CIEDE2000 difference of two.
Vec Lab(const Vec& lin);
double Ciede2000(const Vec& a, const Vec& b);

// Relative luminance and the WCAG contrast ratio of two sRGB colours.
double Luminance(unsigned rgb);
double Contrast(unsigned a, unsigned b);

}  // namespace colorvision
