#pragma once
#include <any>
#include <optional>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/core/behaviour.h"

namespace Combyx {

// Arguments of a sub-scene switch and of a screen opened by name.
using FlowArgs = std::vector<std::any>;
using FlowLayer = rt::Behaviour;

// What the flow asks of the screen manager.
struct FlowUI {
    // The screen opened by name, or null.
    static FlowLayer* Open(std::string_view name, const FlowArgs& args = {});
    static void Close(FlowLayer* layer);
    // Runs the action once the screen is covered (at once without a fade cover).
    static void FadeCall(float seconds, std::function<void()> action);
};

// The argument at `index` as a whole number (ints, floats, bools and numeric text convert).
std::optional<int> ArgAsInt(const FlowArgs& args, size_t index);

}  // namespace Combyx
