#include "music.h"

#include <algorithm>

#include "instruments.h"

namespace soundgen {
namespace {

enum class Lead { EPiano, Marimba, Bell };

struct Arrangement {
    std::string name;
    double bpm;
    int barsPerChord;
    std::vector<std::vector<double>> chords;  // MIDI notes around middle C; the first is the root
    int repeats;                              // passes through the progression
    Lead lead;
    std::vector<int> pattern;  // chord tone per eighth note of a bar; -1 rests
    double restChance;         // eighth notes left out at random, for air
    double leadLevel, padLevel, bassLevel;
    bool sparkle;  // a high bell at the start of every second bar
    uint64_t seed;
};

void Pan(const Buffer& mono, Track& t, size_t start, double gain, double pan) {
    const double a = (pan + 1.0) * TAU / 8.0;  // constant power
    AddAt(t.left, mono, start, gain * std::cos(a), true);
    AddAt(t.right, mono, start, gain * std::sin(a), true);
}

Track Render(const Arrangement& a) {
    const double beat = 60.0 / a.bpm;
    const double bar = 4 * beat;
    const double chordLength = a.barsPerChord * bar;
    const int chordsPerLoop = static_cast<int>(a.chords.size()) * a.repeats;
    const size_t length = At(chordsPerLoop * chordLength);
    Track t{a.name, Buffer(length), Buffer(length)};
    Random random(a.seed);

    for (int c = 0; c < chordsPerLoop; ++c) {
        const auto& chord = a.chords[static_cast<size_t>(c) % a.chords.size()];
        const double start = c * chordLength;
        // Pads overlap the next chord a little; notes wrap round the loop's end, so it is seamless.
        int voice = 0;
        for (double n : chord) {
            const double pan = -0.5 + voice * (1.0 / std::max<size_t>(1, chord.size() - 1));
            const double onset = start >= 0.3 ? start - 0.3 : start - 0.3 + chordsPerLoop * chordLength;
            Pan(Pad(NoteHz(n), 1.0, chordLength + 1.2, random), t, At(onset) % length, a.padLevel, pan);
            ++voice;
        }
        for (int b = 0; b < a.barsPerChord; ++b) {
            const double barStart = start + b * bar;
            Pan(Bass(NoteHz(chord[0] - 12), 1.0, 2.2 * beat), t, At(barStart), a.bassLevel, 0.0);
            Pan(Bass(NoteHz(chord[0] - 12), 0.8, 1.6 * beat), t, At(barStart + 2 * beat), a.bassLevel, 0.0);
            for (size_t e = 0; e < a.pattern.size(); ++e) {
                // Every second bar answers the first with its figure reversed.
                const int tone = b % 2 ? a.pattern[a.pattern.size() - 1 - e] : a.pattern[e];
                if (tone < 0 || random.Uniform() < a.restChance) continue;
                const double n = chord[static_cast<size_t>(tone) % chord.size()] + 12;
                const double when = barStart + e * beat / 2 + random.Range(0, 0.012);  // a human hand
                const double velocity = random.Range(0.75, 1.0) * (e % 2 ? 0.85 : 1.0);
                Buffer note = a.lead == Lead::EPiano   ? EPiano(NoteHz(n), velocity, beat * 0.9)
                              : a.lead == Lead::Marimba ? Marimba(NoteHz(n), velocity)
                                                        : Bell(NoteHz(n + 12), velocity, 0.5);
                Pan(note, t, At(when), a.leadLevel, e % 2 ? 0.3 : -0.3);
            }
            if (a.sparkle && (c * a.barsPerChord + b) % 2 == 0) {
                const double n = chord[static_cast<size_t>(random.Index(static_cast<int>(chord.size())))] + 24;
                Pan(Bell(NoteHz(n), 0.5, 0.6), t, At(barStart + beat * random.Index(3)), a.leadLevel * 0.5,
                    random.Range(-0.7, 0.7));
            }
        }
    }

    // Reverb over two passes; the second starts with the first's tail, as the loop will.
    Reverb reverb(RATE, 0.85, 0.45, 1.0);
    Buffer wetL(length), wetR(length);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < length; ++i) reverb.Process(t.left[i], t.right[i], wetL[i], wetR[i]);
    for (size_t i = 0; i < length; ++i) {
        t.left[i] += 0.35 * wetL[i];
        t.right[i] += 0.35 * wetR[i];
    }
    return t;
}

const std::vector<Arrangement>& Arrangements() {
    static const std::vector<Arrangement> arrangements = {
        // The lobby: warm and open, an unhurried electric piano over F major colours.
        {"music_lobby", 76, 2, {{53, 57, 60, 64}, {57, 60, 64, 67}, {50, 57, 60, 64}, {46, 57, 62, 65}}, 2,
         Lead::EPiano, {0, 2, 1, 3, 2, 1, -1, 3}, 0.2, 0.22, 0.16, 0.3, false, 101},
        // Play: what the player hears longest, so the sparest; slow marimba and long chords.
        {"music_play", 66, 3, {{48, 52, 55, 59, 62}, {45, 52, 55, 59}, {41, 57, 60, 64}, {43, 55, 60, 62}}, 1,
         Lead::Marimba, {0, -1, 2, -1, 1, -1, -1, 3}, 0.35, 0.3, 0.15, 0.26, true, 202},
        // The tutorial: light and friendly, a little brighter and quicker.
        {"music_tutorial", 84, 2, {{55, 59, 62, 66}, {52, 55, 59, 62}, {48, 55, 59, 64}, {50, 54, 57, 59}}, 2,
         Lead::Marimba, {0, 1, 2, 3, 2, 1, 0, -1}, 0.25, 0.26, 0.14, 0.3, false, 303},
        // The intro: a slow, dreamy swell with bells.
        {"music_intro", 60, 2, {{49, 53, 56, 60}, {46, 53, 56, 61}, {42, 56, 61, 65}, {44, 56, 60, 63}}, 1,
         Lead::Bell, {0, -1, -1, 2, -1, -1, 1, -1}, 0.2, 0.2, 0.2, 0.25, true, 404},
    };
    return arrangements;
}

}  // namespace

size_t MusicCount() { return Arrangements().size(); }

Track MakeMusic(size_t index) { return Render(Arrangements().at(index)); }

}  // namespace soundgen
