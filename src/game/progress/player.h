#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/progress/level_list.h"

namespace Combyx {

// The stored player record.
class Player {
public:
    // The library and list type names the record was stored under; kept so that saving an
    // unchanged record gives back the very bytes it was read from.
    struct StreamNames {
        std::string library = DEFAULT_LIBRARY;
        std::string listType = ListTypeFor(DEFAULT_LIBRARY);
        bool operator==(const StreamNames&) const = default;
    };
    static constexpr const char* DEFAULT_LIBRARY = "Combyx, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static std::string ListTypeFor(const std::string& library) {
        return "System.Collections.Generic.List`1[[Combyx.Level, " + library + "]]";
    }

    // A record read from storage may lack the list.
    void Initialize() {
        if (!m_levelRecords) m_levelRecords.emplace();
    }

    int32_t m_checkedDays = 0;
    int32_t m_adRewardedDay = 0;
    int32_t m_latestDailySpin = 0;
    int32_t m_latestCheckDay = 0;
    int32_t m_hintPoints = 0;
    bool m_isAssessment = false;
    std::optional<LevelList> m_levelRecords;

    StreamNames m_streamNames;

    bool operator==(const Player&) const = default;
};

}  // namespace Combyx
