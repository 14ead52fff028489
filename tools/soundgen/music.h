#pragma once
#include <string>
#include <vector>

#include "dsp.h"

namespace soundgen {

struct Track {
    std::string name;
    Buffer left, right;  // one seamless loop at RATE, before levelling
};

// The music loops, one per sub-scene that plays music; each renders on its own.
size_t MusicCount();
Track MakeMusic(size_t index);

}  // namespace soundgen
