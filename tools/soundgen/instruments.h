#pragma once
#include "dsp.h"

// Voices for the sound set. Each returns one mono note from its onset to its own silence.
namespace soundgen {

constexpr int RATE = 44100;

// Glass or metal bar: inharmonic free-bar partials, quick shimmer, long soft decay.
Buffer Bell(double freq, double amp, double decay);
// Wooden bar: partials near 1:4:10 and a felt mallet.
Buffer Marimba(double freq, double amp);
// Two-operator FM electric piano, held for `length` seconds.
Buffer EPiano(double freq, double amp, double length);
// Warm pad: three detuned saws through a slowly moving low-pass, swelling in and out.
Buffer Pad(double freq, double amp, double length, Random& random);
// Round sine bass with a touch of second harmonic.
Buffer Bass(double freq, double amp, double length);

// Adds src into dst at start (wrapping around the end when wrap is set) with gain.
void AddAt(Buffer& dst, const Buffer& src, size_t start, double gain, bool wrap = false);
// Seconds to samples.
inline size_t At(double seconds) { return static_cast<size_t>(seconds * RATE + 0.5); }

}  // namespace soundgen
