#include "game/screens/stage_list.h"

#include <algorithm>

#include "framework/core/system_configure.h"
#include "game/progress/player_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/transform.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/button.h"
#include "runtime/ui/recycling_list_view.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {

namespace {

bool IsDebug() {
    const auto* config = Kestu::Sys::SystemConfigure::IsValidInstance() ? Kestu::Sys::SystemConfigure::Instance() : nullptr;
    return config && config->m_isDebugMode;
}

int32_t ClearedLevel() { return PlayerManager::IsValid() ? PlayerManager::LastLevel() : 0; }

void Show(rt::GameObject* go, bool on) {
    if (go && go->ActiveSelf() != on) go->SetActive(on);
}

}  // namespace

std::vector<StageListItemModel> BuildStageListItems(std::span<const ContentsConfigure::GroupInfo> groups,
                                                    std::vector<int32_t>& rowList) {
    using Mode = StageListItemModel::Mode;
    std::vector<StageListItemModel> items;
    rowList.clear();
    int32_t row = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        items.push_back({Mode::Group, static_cast<int32_t>(g), {}, {1, 1, 1, 1}});
        const int32_t rows = std::max(0, groups[g].GetMaxRow());
        for (int32_t r = 0; r < rows; ++r) {
            rowList.push_back(static_cast<int32_t>(items.size()));
            items.push_back({Mode::Stage, row++, {}, {1, 1, 1, 1}});
        }
    }
    items.push_back({Mode::Reserved, 0, {}, {1, 1, 1, 1}});
    return items;
}

GroupProgress GetGroupProgress(const ContentsConfigure::GroupInfo& group) {
    GroupProgress p;
    const int32_t rows = std::max(0, group.GetMaxRow());
    // Levels past the last full row have no button, so they count on neither side.
    if (PlayerManager::IsValid()) {
        for (int32_t level = group.m_minLevel; level < group.m_minLevel + rows * 9; ++level)
            if (auto info = PlayerManager::GetLevelInfo(level)) p.stars += info->m_rating + 1;
    }
    p.possible = rows * 27;
    return p;
}

int32_t FocusedLevel() {
    const int32_t available = PlayerManager::AvailableLevel();
    return available >= ClearedLevel() ? available + 1 : available;
}

// StageColumn ----------------------------------------------------------------------------------

rt::Button* StageColumn::FindButton() {
    if (m_stageButton) return m_stageButton;
    m_stageButton = gameObject().GetComponent<rt::Button>();
    if (m_stageButton) {
        m_stageButton->OnClick().AddListener([this] {
            if (m_callback) m_callback(m_level);
        });
    }
    return m_stageButton;
}

void StageColumn::SetLevel(int32_t level, std::function<void(int32_t)> callback) {
    const int32_t cleared = ClearedLevel();
    const bool debug = IsDebug();
    m_level = level;
    m_callback = std::move(callback);
    if (m_levelNumber) m_levelNumber->SetText(std::to_string(level));
    if (m_arrowIndicator) Show(&m_arrowIndicator->gameObject(), level % 90 != 0);
    Show(m_completedIndicator, cleared >= level);
    const bool playable = debug || level <= cleared + 1;
    Show(m_lockGroup, !playable);
    Show(m_playableGroup, playable);
    if (level > cleared) {
        for (rt::UiImage* star : m_ratingImages)
            if (star) Show(&star->gameObject(), false);
    } else if (auto info = PlayerManager::GetLevelInfo(level)) {
        for (size_t i = 0; i < m_ratingImages.size(); ++i)
            if (m_ratingImages[i]) Show(&m_ratingImages[i]->gameObject(), static_cast<int32_t>(i) <= info->m_rating);
    }
    Show(m_focusedObject, level == FocusedLevel());
    if (rt::Button* button = FindButton()) button->SetInteractable(debug || level <= cleared + 1);
}

// StageListItemViewsHolder ---------------------------------------------------------------------

void StageListItemViewsHolder::Collect(rt::GameObject& view) {
    auto child = [&view](std::string_view path) -> rt::GameObject* {
        rt::Transform* t = view.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };
    auto component = [&child]<class T>(std::string_view path, T*) -> T* {
        rt::GameObject* go = child(path);
        return go ? go->GetComponent<T>() : nullptr;
    };
    m_stage = child("Stage");
    m_group = child("Group");
    m_reserved = child("Reserved");
    m_groupLabel = component("Group/Group Label", static_cast<rt::Text*>(nullptr));
    m_progressImage = component("Group/Progress Image", static_cast<rt::UiImage*>(nullptr));
    m_progressLabel = component("Group/Progress Value", static_cast<rt::Text*>(nullptr));
    m_stageColumns.clear();
    if (m_stage) {
        m_stageColumns = m_stage->GetComponentsInChildren<StageColumn>(true);
        std::stable_sort(m_stageColumns.begin(), m_stageColumns.end(), [](StageColumn* a, StageColumn* b) {
            return a->gameObject().Name() < b->gameObject().Name();  // code-unit order, not culture
        });
    }
}

void StageListItemViewsHolder::SetInfo(const StageListItemModel& model, const std::function<void(int32_t)>& callback) {
    using Mode = StageListItemModel::Mode;
    m_model = model;
    switch (model.m_mode) {
        case Mode::Reserved:
            Show(m_reserved, true);
            Show(m_group, false);
            Show(m_stage, false);
            return;
        case Mode::Group:
            Show(m_group, true);
            Show(m_reserved, false);
            Show(m_stage, false);
            ApplyGroup(model.m_index);
            return;
        default:
            Show(m_group, false);
            Show(m_reserved, false);
            Show(m_stage, true);
            for (size_t i = 0; i < m_stageColumns.size(); ++i) {
                Show(&m_stageColumns[i]->gameObject(), true);
                m_stageColumns[i]->SetLevel(model.m_index * 9 + static_cast<int32_t>(i) + 1, callback);
            }
            return;
    }
}

void StageListItemViewsHolder::ApplyGroup(int32_t index) {
    const ContentsConfigure* contents = ContentsConfigure::IsValidInstance() ? ContentsConfigure::Instance() : nullptr;
    std::optional<ContentsConfigure::GroupInfo> group = contents ? contents->GetLevelGroup(index) : std::nullopt;
    if (m_groupLabel && contents) m_groupLabel->SetText(contents->GetLevelGroupName(index));
    const GroupProgress progress = group ? GetGroupProgress(*group) : GroupProgress{};
    if (m_progressImage) m_progressImage->SetFillAmount(progress.Fill());
    if (m_progressLabel) {
        if (auto text = rt::Format("{0:n0}/{1:n0}", {progress.stars, progress.possible})) m_progressLabel->SetText(*text.text);
    }
}

// StageListAdapter -----------------------------------------------------------------------------

void StageListAdapter::Connect() {
    if (m_connected || !m_listView) return;
    m_connected = true;
    m_listView->SetItemHeight([this](int index) {
        if (index < 0 || index >= static_cast<int>(m_data.size())) return m_stageHeight;
        switch (m_data[static_cast<size_t>(index)].m_mode) {
            case StageListItemModel::Mode::Group: return m_groupHeight;
            case StageListItemModel::Mode::Reserved: return m_reservedHeight;
            default: return m_stageHeight;
        }
    });
    m_listView->SetCreateView([this](int) -> rt::GameObject* {
        rt::GameObject* item = m_listView->ItemTemplate();
        if (!item) return nullptr;
        rt::GameObject* view = rt::GameObject::Instantiate(*item, m_listView->Content());
        view->SetActive(true);
        View v{view, {}};
        v.holder.Collect(*view);
        m_holders.push_back(std::move(v));
        return view;
    });
    m_listView->SetFillView([this](rt::GameObject& view, int index) {
        StageListItemViewsHolder* holder = HolderOf(&view);
        if (holder && index >= 0 && index < static_cast<int>(m_data.size()))
            holder->SetInfo(m_data[static_cast<size_t>(index)], OnSelectCallback);
    });
}

StageListItemViewsHolder* StageListAdapter::HolderOf(const rt::GameObject* view) {
    for (View& v : m_holders)
        if (v.object.Get() == view) return &v.holder;
    return nullptr;
}

void StageListAdapter::Start() { UpdateList(); }

void StageListAdapter::UpdateList() {
    Connect();
    const ContentsConfigure* contents = ContentsConfigure::IsValidInstance() ? ContentsConfigure::Instance() : nullptr;
    m_data = contents ? BuildStageListItems(contents->m_groupInfos, m_rowList)
                      : BuildStageListItems({}, m_rowList);
    if (m_listView) m_listView->ResetItems(static_cast<int>(m_data.size()));
}

void StageListAdapter::ScrollToStage(int32_t stage) {
    const int32_t row = std::max(0, stage / 9);
    if (row >= static_cast<int32_t>(m_rowList.size()) || !m_listView) return;
    // One item before the row: its header or the row above stays in sight over it.
    m_listView->ScrollTo(std::max(0, m_rowList[static_cast<size_t>(row)] - 1));
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::StageColumn, "Combyx.StageColumn") {
    using C = Combyx::StageColumn;
    type.Field("m_levelNumber", &C::m_levelNumber);
    type.Field("m_ratingImages", &C::m_ratingImages);
    type.Field("m_lockGroup", &C::m_lockGroup);
    type.Field("m_playableGroup", &C::m_playableGroup);
    type.Field("m_focusedObject", &C::m_focusedObject);
    type.Field("m_completedIndicator", &C::m_completedIndicator);
    type.Field("m_arrowIndicator", &C::m_arrowIndicator);
}

RT_REGISTER_TYPE(Combyx::StageListAdapter, "Combyx.StageListAdapter") {
    using A = Combyx::StageListAdapter;
    type.Field("m_listView", &A::m_listView);
    type.Field("m_groupHeight", &A::m_groupHeight);
    type.Field("m_stageHeight", &A::m_stageHeight);
    type.Field("m_reservedHeight", &A::m_reservedHeight);
}
