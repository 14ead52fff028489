#include "game/progress/contents_configure.h"

#include <nlohmann/json.hpp>

#include "framework/core/log.h"
#include "framework/tables/text_table.h"
#include "runtime/core/resources.h"

namespace Combyx {
namespace {
using Kestu::Log;
using json = nlohmann::json;

std::optional<rt::Color> ParseColor(const json& v) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        uint32_t value = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            const char c = s[i];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<uint32_t>(d);
        }
        if (s.size() == 7) return rt::Color::FromHex(value);
        return rt::Color::FromHex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return std::nullopt;
            c[i] = v[i].get<float>();
        }
        return rt::Color{c[0], c[1], c[2], c[3]};
    }
    return std::nullopt;
}

bool ReadInt(const json& o, const char* key, int32_t& out) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return false;
    out = it->get<int32_t>();
    return true;
}
}  // namespace

bool ContentsConfigure::LoadConfiguration(std::string_view resourcePath) {
    const std::string where(resourcePath);
    const std::optional<std::string> text = rt::Resources::LoadText(resourcePath);
    json doc = text ? json::parse(*text, nullptr, false) : json();
    const auto section = doc.is_object() ? doc.find("ContentsConfigure") : doc.end();
    if (!doc.is_object() || section == doc.end() || !section->is_object()) {
        Log::Error(where + ": no \"ContentsConfigure\" object");
        return false;
    }
    const json& c = *section;
    bool ok = true;
    auto fault = [&](const std::string& what) {
        Log::Error(where + ": ContentsConfigure." + what);
        ok = false;
    };
    if (c.contains("m_maxLevel") && !ReadInt(c, "m_maxLevel", m_maxLevel)) fault("m_maxLevel must be a whole number");
    if (const auto it = c.find("m_ratingMessages"); it != c.end()) {
        std::vector<std::string> messages;
        for (const json& m : *it)
            if (m.is_string()) messages.push_back(m.get<std::string>());
        if (!it->is_array() || messages.size() != it->size()) fault("m_ratingMessages must be a list of texts");
        else m_ratingMessages = std::move(messages);
    }
    if (const auto it = c.find("m_blockColros"); it != c.end()) {
        std::vector<rt::Color> colors;
        for (const json& v : *it)
            if (auto col = ParseColor(v)) colors.push_back(*col);
        if (!it->is_array() || colors.size() != it->size()) fault("m_blockColros must be colours (\"#RRGGBB\" or [r, g, b, a])");
        else if (colors.size() > static_cast<size_t>(MAX_BLOCK_COLOR)) fault("m_blockColros has more than 12 colours");
        else m_blockColros = std::move(colors);
    }
    if (const auto it = c.find("m_noAdProductId"); it != c.end()) {
        if (it->is_string()) m_noAdProductId = it->get<std::string>();
        else fault("m_noAdProductId must be a text");
    }
    if (const auto it = c.find("m_advertisingReward"); it != c.end()) {
        int32_t count = 0;
        if (it->is_object() && it->contains("m_type") && (*it)["m_type"].is_string() && ReadInt(*it, "m_count", count))
            m_advertisingReward = Kestu::Table::Reward((*it)["m_type"].get<std::string>(), it->value("m_value", ""), count);
        else fault("m_advertisingReward needs a text m_type and a whole m_count");
    }
    if (const auto it = c.find("m_groupInfos"); it != c.end()) {
        std::vector<GroupInfo> groups;
        for (const json& g : *it) {
            GroupInfo info;
            if (g.is_object() && ReadInt(g, "m_minLevel", info.m_minLevel) && ReadInt(g, "m_maxLevel", info.m_maxLevel) &&
                g.contains("m_groupName") && g["m_groupName"].is_string()) {
                info.m_groupName = g["m_groupName"].get<std::string>();
                groups.push_back(std::move(info));
            }
        }
        if (!it->is_array() || groups.size() != it->size()) fault("m_groupInfos entries need m_minLevel, m_maxLevel and m_groupName");
        else m_groupInfos = std::move(groups);
    }
    return ok;
}

Kestu::Table::Reward ContentsConfigure::GetRandomReward(std::span<const RandomReward> rewards, rt::Random& random) const {
    if (rewards.empty()) {
        Log::Error("GetRandomReward: no rewards to choose from");
        return {};
    }
    float sum = 0;
    for (const RandomReward& r : rewards) sum += r.m_percentage;
    const float draw = random.Range(0.0f, sum);
    const RandomReward* pick = nullptr;
    float total = 0;
    for (const RandomReward& r : rewards) {
        total += r.m_percentage;
        if (draw <= total) {
            pick = &r;
            break;
        }
    }
    // Rounding can leave the draw above the running total.
    if (!pick) pick = &rewards[static_cast<size_t>(random.Range(0, static_cast<int>(rewards.size())))];
    const int32_t amount = pick->m_maxValue >= pick->m_minValue ? random.Range(pick->m_minValue, pick->m_maxValue + 1) : pick->m_minValue;
    return Kestu::Table::Reward(pick->m_rewardType, pick->m_id, amount);
}

std::string ContentsConfigure::GetRatingMessage(int32_t rating) const {
    if (rating < 0 || static_cast<size_t>(rating) >= m_ratingMessages.size()) {
        Log::Error("No rating message for rating " + std::to_string(rating) + " (" + std::to_string(m_ratingMessages.size()) +
                   " authored)");
        return {};
    }
    return m_ratingMessages[static_cast<size_t>(rating)];
}

std::optional<ContentsConfigure::GroupInfo> ContentsConfigure::GetLevelGroup(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_groupInfos.size()) return std::nullopt;
    return m_groupInfos[static_cast<size_t>(index)];
}

std::string ContentsConfigure::GetLevelGroupName(int32_t index) const {
    const std::optional<GroupInfo> group = GetLevelGroup(index);
    if (!group) return "UNKNOWN";
    return Kestu::Table::TextTable::Localize(group->m_groupName);
}

}  // namespace Combyx
