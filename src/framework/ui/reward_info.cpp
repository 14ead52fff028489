/*
 * Fills a reward slot from a stored reward and passes clicks on its button to a callback.
 * SetReward keeps its own copy and calls UpdataData, which sets the icon and then lets
 * OnUpdateText write the labels; both steps are virtual, so a subclass can replace either one. The
 * wording depends on which labels exist: without a count label, the count moves into the name
 * label.
 */
#include "framework/ui/reward_info.h"

#include "framework/tables/text_table.h"
#include "runtime/core/game_object.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"

namespace Kestu::UI {

std::string RewardInfo::CountText(int32_t count) {
    // If formatting yields no text, the plain digits are used without grouping, so 1500 becomes "x
    // 1500".
    return rt::Format("x {0:n0}", {count}).text.value_or("x " + std::to_string(count));
}

void RewardInfo::Awake() {
    if (rt::Button* button = gameObject().GetComponent<rt::Button>()) {
        m_collectButton = rt::Ref<rt::Button>(button);
        // The listener holds a Ref and checks it on each click, so a click does nothing once the
        // Ref no longer resolves.
        rt::Ref<RewardInfo> self(this);
        button->OnClick().AddListener([self] {
            if (RewardInfo* s = self.Get()) s->OnCollect();
        });
    }
}

void RewardInfo::SetReward(const Table::Reward& reward) {
    Reward = reward;
    UpdataData();
}

void RewardInfo::UpdataData() {
    if (rt::UiImage* icon = m_iconImage.Get(); icon && Reward) {
        const auto sprite = Reward->Icon();
        // The image gets its own copy of the sprite; a reward without an icon clears the image, so
        // a reused slot does not keep the previous picture.
        icon->SetSprite(sprite ? std::make_shared<rt::Sprite>(*sprite) : nullptr);
    }
    OnUpdateText();
}

void RewardInfo::OnUpdateText() {
    if (!Reward) return;
    rt::Text* name = m_nameText.Get();
    rt::Text* count = m_countText.Get();
    const std::string countText = CountText(Reward->m_count);
    // Game points take their name from the text table instead of Reward->Name().
    if (Reward->m_type == Table::RewardType::GamePoint) {
        if (count) {
            count->SetText(countText);
            if (name) name->SetText(Table::TextTable::Localize("gamepoint_name"));
            return;
        }
        if (!name) return;
        name->SetText(countText);
        // The count already stands in the name label, so the separate group is hidden.
        if (rt::GameObject* group = m_countGroup.Get()) group->SetActive(false);
        return;
    }
    if (name) {
        // Without a count label the name carries both: "Gem" with 1500 reads "Gem x 1,500" where
        // the culture groups with commas.
        name->SetText(count ? Reward->Name()
                            : rt::Format("{0} x {1:n0}", {Reward->Name(), Reward->m_count}).text.value_or(Reward->Name()));
    }
    // An earlier game point reward may have hidden the group, so it is switched on again.
    if (rt::GameObject* group = m_countGroup.Get()) group->SetActive(true);
    if (count) count->SetText(countText);
}

void RewardInfo::OnCollect() {
    if (OnCollectCallback) OnCollectCallback(this);
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::RewardInfo, "Kestu.UI.RewardInfo") {
    using R = Kestu::UI::RewardInfo;
    type.Field("m_iconImage", &R::m_iconImage);
    type.Field("m_nameText", &R::m_nameText);
    type.Field("m_countText", &R::m_countText);
    type.Field("m_countGroup", &R::m_countGroup);
    type.Operation("OnCollect", &R::OnCollect);
}
