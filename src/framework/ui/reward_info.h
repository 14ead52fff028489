#pragma once
#include <functional>
#include <optional>

#include "framework/tables/reward.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace rt

namespace Kestu::UI {

// One reward slot: icon, name and count, inside product tiles and the reward display. Every
// label is optional; the slot fills what it has.
class RewardInfo : public rt::Behaviour {
public:
    RT_COMPONENT(RewardInfo);

    rt::Ref<rt::UiImage> m_iconImage;
    rt::Ref<rt::Text> m_nameText;
    rt::Ref<rt::Text> m_countText;
    rt::Ref<rt::GameObject> m_countGroup;

    std::optional<Table::Reward> Reward;
    std::function<void(RewardInfo*)> OnCollectCallback;

    void SetReward(const Table::Reward& reward);
    virtual void OnUpdateText();
    virtual void UpdataData();
    virtual void OnCollect();

    // "x 1,500" in the current culture.
    static std::string CountText(int32_t count);

protected:
    void Awake() override;

private:
    rt::Ref<rt::Button> m_collectButton;
};

}  // namespace Kestu::UI
