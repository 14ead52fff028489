/*
 * Answers screen requests without a screen: Open gives null, Close does nothing and FadeCall runs
 * its action before returning. ArgAsInt reads loosely typed arguments as whole numbers.
 */
#include "game/flow/flow_ui.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Combyx {

FlowLayer* FlowUI::Open(std::string_view, const FlowArgs&) { return nullptr; }

void FlowUI::Close(FlowLayer*) {}

void FlowUI::FadeCall(float, std::function<void()> action) {
    if (action) action();
}

// The stored type has to match exactly, so each one is tried in turn. Fractions are cut towards
// zero: 2.9 gives 2 and -2.9 gives -2.
std::optional<int> ArgAsInt(const FlowArgs& args, size_t index) {
    if (index >= args.size()) return std::nullopt;
    const std::any& a = args[index];
    if (const int* i = std::any_cast<int>(&a)) return *i;
    if (const long* l = std::any_cast<long>(&a)) return static_cast<int>(*l);
    if (const float* f = std::any_cast<float>(&a)) return static_cast<int>(std::trunc(*f));
    if (const double* d = std::any_cast<double>(&a)) return static_cast<int>(std::trunc(*d));
    if (const bool* b = std::any_cast<bool>(&a)) return *b ? 1 : 0;
    const std::string* s = std::any_cast<std::string>(&a);
    if (!s) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
    // The whole text has to be a number, so "12" gives 12 but "12a" and "2.9" give nothing.
    if (ec != std::errc() || end != s->data() + s->size()) return std::nullopt;
    return v;
}

}  // namespace Combyx
