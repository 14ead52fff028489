/*
 * Reads the items a screen is opened with by testing which alternative the variant holds and
 * converting where a reader allows it. A kind that does not fit gives the fallback or an empty
 * value instead of an error. An index past the end gives a none item, which then goes through the
 * same readers.
 */
#include "framework/ui/argument_list.h"

#include <cmath>
#include <cstdio>

namespace Kestu {

// The static string gives the reference something that outlives the call; for a text item it
// points into the item itself.
const std::string& Argument::AsText() const {
    static const std::string empty;
    const std::string* s = std::get_if<std::string>(&m_value);
    return s ? *s : empty;
}

int64_t Argument::AsInt(int64_t fallback) const {
    if (const auto* i = std::get_if<int64_t>(&m_value)) return *i;
    // Infinity and NaN have no whole-number value, so they give the fallback; -2.7 gives -2.
    if (const auto* d = std::get_if<double>(&m_value)) return std::isfinite(*d) ? static_cast<int64_t>(*d) : fallback;
    if (const auto* b = std::get_if<bool>(&m_value)) return *b ? 1 : 0;
    return fallback;
}

double Argument::AsNumber(double fallback) const {
    if (const auto* d = std::get_if<double>(&m_value)) return *d;
    if (const auto* i = std::get_if<int64_t>(&m_value)) return static_cast<double>(*i);
    if (const auto* b = std::get_if<bool>(&m_value)) return *b ? 1 : 0;
    return fallback;
}

bool Argument::AsBool(bool fallback) const {
    if (const auto* b = std::get_if<bool>(&m_value)) return *b;
    if (const auto* i = std::get_if<int64_t>(&m_value)) return *i != 0;
    if (const auto* d = std::get_if<double>(&m_value)) return *d != 0;
    // Other spellings, such as "1" or "TRUE", give the fallback.
    if (const auto* s = std::get_if<std::string>(&m_value)) {
        if (*s == "true" || *s == "True") return true;
        if (*s == "false" || *s == "False") return false;
    }
    return fallback;
}

Callback Argument::AsCallback() const {
    const Callback* c = std::get_if<Callback>(&m_value);
    return c ? *c : Callback{};
}

std::string Argument::ToText() const {
    if (const auto* s = std::get_if<std::string>(&m_value)) return *s;
    if (const auto* b = std::get_if<bool>(&m_value)) return *b ? "True" : "False";
    if (const auto* i = std::get_if<int64_t>(&m_value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&m_value)) {
        char buf[32];
        // Fifteen significant digits print 0.1 as "0.1", and the longest result fits the buffer.
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    return {};
}

const Argument& ArgumentList::operator[](size_t index) const {
    static const Argument none;
    return index < m_items.size() ? m_items[index] : none;
}

}  // namespace Kestu
