#pragma once
#include <string>
#include <vector>

#include "dsp.h"

namespace soundgen {

struct Track {
    std::string name;
    Buffer left, right;  // one seamless loop at RATE, before levelling
};

// The music loops, one per sub-scene that plays music.
std::vector<Track> MakeMusic();

}  // namespace soundgen
