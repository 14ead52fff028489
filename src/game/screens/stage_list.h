#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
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
    // Group: the group's index; Stage: the row over the whole list, from 0; Reserved: 0.
    int32_t m_index = 0;
    std::string m_param;
    rt::Color m_color{1, 1, 1, 1};
};

// Per group a header and its full rows of nine, then one footer. `rowList` receives every row's
// position among the items.
std::vector<StageListItemModel> BuildStageListItems(std::span<const ContentsConfigure::GroupInfo> groups,
                                                    std::vector<int32_t>& rowList);

// Stars collected over the levels of a group's full rows (rating + 1 for each level with a
// record) and stars possible (three for each of those levels).
struct GroupProgress {
    int32_t stars = 0;
    int32_t possible = 0;
    // 0 for a group without a full row.
    float Fill() const { return possible > 0 ? static_cast<float>(stars) / static_cast<float>(possible) : 0.0f; }
};
GroupProgress GetGroupProgress(const ContentsConfigure::GroupInfo& group);

// The level the lobby marks as the one to play: the next new level after clearing the newest,
// else the level played last.
int32_t FocusedLevel();

// One level button of a row.
class StageColumn : public rt::Behaviour {
public:
    RT_COMPONENT(StageColumn);

    rt::Text* m_levelNumber = nullptr;
    std::vector<rt::UiImage*> m_ratingImages;
    rt::GameObject* m_lockGroup = nullptr;
    rt::GameObject* m_playableGroup = nullptr;
    rt::GameObject* m_focusedObject = nullptr;
    rt::GameObject* m_completedIndicator = nullptr;
    rt::Transform* m_arrowIndicator = nullptr;

    void SetLevel(int32_t level, std::function<void(int32_t)> callback);
    int32_t Level() const { return m_level; }
    rt::Button* StageButton() { return FindButton(); }

protected:
    void Awake() override { FindButton(); }

private:
    rt::Button* FindButton();

    rt::Button* m_stageButton = nullptr;
    int32_t m_level = 0;
    std::function<void(int32_t)> m_callback;
};

// The parts of one item view, found by name when the view is made.
struct StageListItemViewsHolder {
    StageListItemModel m_model;
    rt::GameObject* m_stage = nullptr;
    rt::GameObject* m_group = nullptr;
    rt::GameObject* m_reserved = nullptr;
    rt::Text* m_groupLabel = nullptr;
    rt::UiImage* m_progressImage = nullptr;
    rt::Text* m_progressLabel = nullptr;
    std::vector<StageColumn*> m_stageColumns;  // in ordinal order of their object names

    void Collect(rt::GameObject& view);
    void SetInfo(const StageListItemModel& model, const std::function<void(int32_t)>& callback);

private:
    void ApplyGroup(int32_t index);
};

// The lobby's level list on a recycling list view: builds the items and fills the views.
class StageListAdapter : public rt::Behaviour {
public:
    RT_COMPONENT(StageListAdapter);

    rt::RecyclingListView* m_listView = nullptr;
    float m_groupHeight = 180;
    float m_stageHeight = 150;
    float m_reservedHeight = 240;

    std::function<void(int32_t)> OnSelectCallback;

    void UpdateList();
    void ScrollToStage(int32_t stage);
    const std::vector<StageListItemModel>& Data() const { return m_data; }
    const std::vector<int32_t>& RowList() const { return m_rowList; }
    // The holder of a view the list made, or null.
    StageListItemViewsHolder* HolderOf(const rt::GameObject* view);

protected:
    void Start() override;

private:
    void Connect();

    std::vector<StageListItemModel> m_data;
    std::vector<int32_t> m_rowList;
    struct View {
        rt::Ref<rt::GameObject> object;
        StageListItemViewsHolder holder;
    };
    std::vector<View> m_holders;
    bool m_connected = false;
};

}  // namespace Combyx
