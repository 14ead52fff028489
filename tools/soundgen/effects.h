#pragma once
#include <string>
#include <vector>

#include "dsp.h"

namespace soundgen {

struct Effect {
    std::string name;
    Buffer samples;  // mono at RATE, before levelling
};

// The interface sounds, in the order they are written.
std::vector<Effect> MakeEffects();

}  // namespace soundgen
