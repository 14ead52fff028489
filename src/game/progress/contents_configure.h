#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/generic/system_behaviour.h"
#include "framework/tables/reward.h"
#include "runtime/core/random.h"
#include "runtime/render/color.h"
#include "runtime/template/type_registry.h"

namespace Combyx {

// The game-content settings that are not level data: how many levels there are and how the list
// groups them, the rating messages, the piece colours, the ad-free product and the advertising
// reward. Values are set on the object in the start-up scene (Scenes/Startup); other code reads
// the fields. More than MAX_BLOCK_COLOR colours are authored in error: pieces use the first twelve.
class ContentsConfigure : public Kestu::Generic::SystemBehaviour<ContentsConfigure> {
public:
    RT_COMPONENT(ContentsConfigure);
    static constexpr std::string_view ClassName() { return "Combyx.ContentsConfigure"; }

    static constexpr int32_t DEFAULT_HINTS = 10;
    static constexpr int32_t ASSESMENT_LEVEL = 30;
    static constexpr int32_t MIN_INTERSTITIAL_ADS_STAGE = 10;
    static constexpr int32_t MAX_BLOCK_COLOR = 12;
    static constexpr int32_t TUTORIAL_START_LEVEL = 9000;
    static constexpr int32_t TUTORIAL_END_LEVEL = 9001;

    struct GroupInfo {
        int32_t m_minLevel = 0;
        int32_t m_maxLevel = 0;
        std::string m_groupName;  // text id of the group's title
        // Full rows of nine; levels past the last full row get no row.
        int32_t GetMaxRow() const { return (m_maxLevel - m_minLevel + 1) / 9; }
    };
    struct RandomReward {
        Kestu::Table::RewardType m_rewardType = Kestu::Table::RewardType::Unknown;
        std::string m_id;
        float m_percentage = 0;
        int32_t m_minValue = 0;
        int32_t m_maxValue = 0;
    };

    int32_t m_maxLevel = 240;
    std::vector<std::string> m_ratingMessages;
    std::vector<rt::Color> m_blockColros;
    std::string m_noAdProductId;
    Kestu::Table::Reward m_advertisingReward;
    std::vector<GroupInfo> m_groupInfos;

    // Nothing to start; the callback is not called.
    void Initialize(std::function<void(bool)> callback) override {}

    // A weighted pick from a non-empty list (an empty one is logged and answers an Unknown reward).
    Kestu::Table::Reward GetRandomReward(std::span<const RandomReward> rewards, rt::Random& random = rt::Random::Shared()) const;
    const Kestu::Table::Reward& GetAdvertisingReward() const { return m_advertisingReward; }
    bool IsNoAdsProduct(std::string_view productId) const { return productId == m_noAdProductId; }
    // As authored, not through the text table; a rating without a message is logged and empty.
    std::string GetRatingMessage(int32_t rating) const;
    std::optional<GroupInfo> GetLevelGroup(int32_t index) const;
    // The localized group title, or "UNKNOWN" for an index outside the groups.
    std::string GetLevelGroupName(int32_t index) const;
};

}  // namespace Combyx
