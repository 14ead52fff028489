#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/progress/contents_configure.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/render/color.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Button;
class GameObject;
class RecyclingListView;
class Text;
class Transform;
class UiImage;
}  // namespace rt

namespace Combyx {

// One item of the lobby's level list.
struct StageListItemModel {
    enum class Mode : int32_t { Group = 0, Stage = 1, Cross = 2, Product = 3, Reserved = 4 };
    Mode m_mode = Mode::Stage;
    int32_t m_index = 0;  // Group: the group; Stage: the row over the whole list; Reserved: 0
    std::string m_param;
    rt::Color m_color = rt::Color::White();
};

// One level button of a row.
class StageColumn : public rt::Behaviour {
public:
    RT_COMPONENT(StageColumn);
    using SelectCallback = std::function<void(int32_t level)>;

    rt::Text* m_levelNumber = nullptr;
    std::vector<rt::GameObject*> m_ratingImages;
    rt::GameObject* m_lockGroup = nullptr;
    rt::GameObject* m_playableGroup = nullptr;
    rt::GameObject* m_focusedObject = nullptr;
    rt::GameObject* m_completedIndicator = nullptr;
    rt::Transform* m_arrowIndicator = nullptr;

    void SetLevel(int32_t level, SelectCallback callback);
    int32_t GetLevel() const { return m_level; }
    rt::Button* StageButton() const { return m_stageButton; }

protected:
    void Awake() override;

private:
    void OnClick();
    rt::Button* m_stageButton = nullptr;
    int32_t m_level = 0;
    SelectCallback m_callback;
};

// The parts of one item view, found by name.
class StageListItemViewsHolder {
public:
    explicit StageListItemViewsHolder(rt::GameObject& view);
    void SetInfo(const StageListItemModel& model, const StageColumn::SelectCallback& callback);

    rt::GameObject* m_root = nullptr;
    StageListItemModel m_model;
    rt::GameObject* m_stage = nullptr;
    rt::GameObject* m_group = nullptr;
    rt::GameObject* m_reserved = nullptr;
    rt::Text* m_groupLabel = nullptr;
    rt::UiImage* m_progressImage = nullptr;
    rt::Text* m_progressLabel = nullptr;
    std::vector<StageColumn*> m_stageColumns;

private:
    void ApplyGroup(int32_t index);
};

// The level list: builds the items from the level groups and fills the list view's views.
class StageListAdapter : public rt::Behaviour {
public:
    RT_COMPONENT(StageListAdapter);

    rt::RecyclingListView* m_listView = nullptr;  // on the same object when not set
    rt::GameObject* m_itemTemplate = nullptr;
    StageColumn::SelectCallback OnSelectCallback;

    // The items for these groups: per group a header and its full rows, then one reserved item.
    // rowList gets every row's position among the items.
    static std::vector<StageListItemModel> BuildItems(const std::vector<ContentsConfigure::GroupInfo>& groups,
                                                      std::vector<int32_t>* rowList);
    // Stars collected and possible in a group's full rows, from the player record.
    static std::pair<int32_t, int32_t> GroupStars(const ContentsConfigure::GroupInfo& group);

    void UpdateList();
    void ScrollToStage(int32_t stage);
    const std::vector<StageListItemModel>& Data() const { return m_data; }
    const std::vector<int32_t>& RowList() const { return m_rowList; }
    // The holder of a view in sight, or null.
    StageListItemViewsHolder* HolderFor(int itemIndex);

protected:
    void Awake() override;
    void Start() override;

private:
    rt::GameObject* CreateView(int itemIndex);
    void Fill(rt::GameObject& view, int itemIndex);

    std::vector<StageListItemModel> m_data;
    std::vector<int32_t> m_rowList;
    std::unordered_map<const rt::GameObject*, StageListItemViewsHolder> m_holders;
    bool m_started = false;
};

}  // namespace Combyx
