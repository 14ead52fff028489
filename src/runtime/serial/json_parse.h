#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

#include "runtime/serial/json_depth.h"

namespace rt {

// Parses outside JSON without exceptions; text nested deeper than `limit` is refused before the
// (recursive) parser sees it. Both answer a discarded value, which is neither object nor array.
inline nlohmann::json ParseJsonShallow(std::string_view text, size_t limit = JsonDepth::LIMIT) {
    if (JsonDepth::Of(text) > limit) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace rt
