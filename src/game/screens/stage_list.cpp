/*
 * Fills the scrolling stage list. StageListAdapter flattens the level groups into one list of
 * items (a header for each group, its rows of stages, and a closing reserved item) and hands the
 * list view callbacks that create and fill views. A views holder shows the part of a view that
 * fits its item, and each StageColumn draws one level from the player's progress and reports
 * clicks through the callback it was given. Views are reused for different items, so filling one
 * has to reset what the previous item left.
 */
#include "game/screens/stage_list.h"

#include <algorithm>

#include "framework/core/system_configure.h"
#include "game/progress/player_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/transform.h"
#include "runtime/template/templates.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/button.h"
#include "runtime/ui/recycling_list_view.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {
namespace {
// Stages in one row. Turning a row into level numbers and a stage into its row both rest on it.
constexpr int32_t COLUMNS = 9;

bool DebugMode() {
    return Kestu::Sys::SystemConfigure::IsValidInstance() && Kestu::Sys::SystemConfigure::Instance()->m_isDebugMode;
}
// Asks IsValid first, because reading without a loaded record writes an Error line; no record
// counts as no level cleared.
int32_t LastLevel() { return PlayerManager::IsValid() ? PlayerManager::LastLevel() : 0; }
std::optional<Level> Record(int32_t level) {
    return PlayerManager::IsValid() ? PlayerManager::GetLevelInfo(level) : std::nullopt;
}
void Show(rt::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// Null when the path is not found; the callers carry that null on and skip the missing widget.
rt::GameObject* ChildObject(rt::GameObject& parent, std::string_view path) {
    rt::Transform* t = parent.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}
template <class T>
T* ChildComponent(rt::GameObject& parent, std::string_view path) {
    rt::GameObject* go = ChildObject(parent, path);
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

// ---- StageColumn

void StageColumn::Awake() {
    m_stageButton = GetComponent<rt::Button>();
    if (m_stageButton) m_stageButton->OnClick().AddListener([this] { OnClick(); });
}

void StageColumn::OnClick() {
    if (m_callback) m_callback(m_level);
}

// Cleared levels and the one after the last cleared are open: with last = 12, level 13 is playable
// and 14 locked, unless debug mode opens them all.
void StageColumn::SetLevel(int32_t level, SelectCallback callback) {
    const int32_t last = LastLevel();
    const bool debug = DebugMode();
    m_level = level;
    m_callback = std::move(callback);
    if (m_levelNumber) m_levelNumber->SetText(std::to_string(level));
    // Hidden on levels 90, 180 and so on.
    if (m_arrowIndicator) m_arrowIndicator->gameObject().SetActive(level % 90 != 0);
    Show(m_completedIndicator, last >= level);
    const bool playable = debug || level <= last + 1;
    Show(m_lockGroup, !playable);
    Show(m_playableGroup, playable);
    // The stars must be switched off explicitly, as the column may still show those of another
    // level.
    if (level > last) {
        for (rt::GameObject* star : m_ratingImages) Show(star, false);
    } else if (const std::optional<Level> record = Record(level)) {
        // Rating 1 shows images 0 and 1: one star more than the rating.
        for (size_t i = 0; i < m_ratingImages.size(); ++i) Show(m_ratingImages[i], static_cast<int32_t>(i) <= record->m_rating);
    }
    if (m_focusedObject) {
        const int32_t available = PlayerManager::AvailableLevel();
        // With last = 5, an available level of 5 puts the focus on 6, the next to play, while an
        // available level of 3 keeps it on 3.
        m_focusedObject->SetActive(level == (available >= last ? available + 1 : available));
    }
    if (m_stageButton) m_stageButton->SetInteractable(debug || level <= last + 1);
}

// ---- StageListItemViewsHolder

StageListItemViewsHolder::StageListItemViewsHolder(rt::GameObject& view) : m_root(&view) {
    m_stage = ChildObject(view, "Stage");
    m_group = ChildObject(view, "Group");
    m_reserved = ChildObject(view, "Reserved");
    m_groupLabel = ChildComponent<rt::Text>(view, "Group/Group Label");
    m_progressImage = ChildComponent<rt::UiImage>(view, "Group/Progress Image");
    m_progressLabel = ChildComponent<rt::Text>(view, "Group/Progress Value");
    if (m_stage) m_stageColumns = m_stage->GetComponentsInChildren<StageColumn>(true);
    // Ordinal order of the names: "Column0" … "Column8" read left to right.
    std::sort(m_stageColumns.begin(), m_stageColumns.end(),
              [](StageColumn* a, StageColumn* b) { return a->gameObject().Name() < b->gameObject().Name(); });
}

// Shows exactly one of the three parts; any mode other than Reserved and Group is drawn as a row
// of stages.
void StageListItemViewsHolder::SetInfo(const StageListItemModel& model, const StageColumn::SelectCallback& callback) {
    m_model = model;
    using Mode = StageListItemModel::Mode;
    Show(m_reserved, model.m_mode == Mode::Reserved);
    Show(m_group, model.m_mode == Mode::Group);
    Show(m_stage, model.m_mode != Mode::Reserved && model.m_mode != Mode::Group);
    if (model.m_mode == Mode::Reserved) return;
    if (model.m_mode == Mode::Group) return ApplyGroup(model.m_index);
    for (size_t i = 0; i < m_stageColumns.size(); ++i) {
        m_stageColumns[i]->gameObject().SetActive(true);
        // m_index counts rows across all groups, so the level follows from it alone: row 2 holds 2
        // * 9 + 0 + 1 = 19 up to 27.
        m_stageColumns[i]->SetLevel(model.m_index * COLUMNS + static_cast<int32_t>(i) + 1, callback);
    }
}

void StageListItemViewsHolder::ApplyGroup(int32_t index) {
    const ContentsConfigure* contents = ContentsConfigure::IsValidInstance() ? ContentsConfigure::Instance() : nullptr;
    if (!contents) return;
    if (m_groupLabel) m_groupLabel->SetText(contents->GetLevelGroupName(index));
    const std::optional<ContentsConfigure::GroupInfo> group = contents->GetLevelGroup(index);
    if (!group) return;
    const auto [stars, possible] = StageListAdapter::GroupStars(*group);
    // A group shorter than a row has nothing to collect: an empty bar, not a division by zero.
    if (m_progressImage) m_progressImage->SetFillAmount(possible > 0 ? static_cast<float>(stars) / static_cast<float>(possible) : 0.0f);
    if (m_progressLabel)
        if (auto text = rt::Format("{0:n0}/{1:n0}", {stars, possible})) m_progressLabel->SetText(*text.text);
}

// ---- StageListAdapter

std::vector<StageListItemModel> StageListAdapter::BuildItems(const std::vector<ContentsConfigure::GroupInfo>& groups,
                                                             std::vector<int32_t>* rowList) {
    // Groups of two and one rows give header, row 0, row 1, header, row 2, reserved, and a rowList
    // of 1, 2, 4. Row numbers run on across groups, while a header carries the index of its group.
    std::vector<StageListItemModel> items;
    if (rowList) rowList->clear();
    int32_t row = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        items.push_back({StageListItemModel::Mode::Group, static_cast<int32_t>(g), {}, rt::Color::White()});
        for (int32_t r = 0; r < groups[g].GetMaxRow(); ++r) {
            // Has to come before the push, while the size is still the index the row is about to
            // get.
            if (rowList) rowList->push_back(static_cast<int32_t>(items.size()));
            items.push_back({StageListItemModel::Mode::Stage, row++, {}, rt::Color::White()});
        }
    }
    items.push_back({StageListItemModel::Mode::Reserved, 0, {}, rt::Color::White()});
    return items;
}

// A level with a record adds its rating plus one, one without adds nothing; both ends of the
// group's range count.
std::pair<int32_t, int32_t> StageListAdapter::GroupStars(const ContentsConfigure::GroupInfo& group) {
    int32_t stars = 0;
    for (int32_t level = group.m_minLevel; level <= group.m_maxLevel; ++level)
        if (const std::optional<Level> record = Record(level)) stars += record->m_rating + 1;
    // The total goes by rows and not by levels: two rows give 54, and a negative row count gives
    // 0.
    return {stars, std::max(0, group.GetMaxRow()) * 27};
}

// Sets the callbacks before Start makes the first list, so the view can create and fill items from
// then on.
void StageListAdapter::Awake() {
    if (!m_listView) m_listView = GetComponent<rt::RecyclingListView>();
    // The template only serves to be copied, so it is hidden; CreateView activates each copy.
    if (m_itemTemplate) m_itemTemplate->SetActive(false);
    if (!m_listView) return;
    if (m_itemTemplate) m_listView->SetItemTemplate(m_itemTemplate);
    m_listView->SetCreateView([this](int index) { return CreateView(index); });
    m_listView->SetFillView([this](rt::GameObject& view, int index) { Fill(view, index); });
}

void StageListAdapter::Start() {
    m_started = true;
    UpdateList();
}

void StageListAdapter::UpdateList() {
    const ContentsConfigure* contents = ContentsConfigure::IsValidInstance() ? ContentsConfigure::Instance() : nullptr;
    // Without a configuration the list still holds the one reserved item. m_data is replaced
    // before the view is reset, because Fill looks items up in it by index.
    m_data = BuildItems(contents ? contents->m_groupInfos : std::vector<ContentsConfigure::GroupInfo>{}, &m_rowList);
    if (m_listView) m_listView->ResetItems(static_cast<int>(m_data.size()));
    if (m_listView) m_listView->Refresh();
}

// Stages count from zero here: 0 to 8 are row 0 and 9 starts row 1. With a rowList of 1, 2, 4,
// stage 20 is row 2 at item 4, so the list scrolls to item 3, the group's header. A stage past the
// last row does nothing.
void StageListAdapter::ScrollToStage(int32_t stage) {
    const int32_t row = std::max(0, stage / COLUMNS);
    if (row >= static_cast<int32_t>(m_rowList.size()) || !m_listView) return;
    // One item before the row, so its group header (or the row above) shows above it.
    m_listView->ScrollTo(std::max(0, m_rowList[static_cast<size_t>(row)] - 1));
}

// Null when the item has no view at the moment, or its view has no holder.
StageListItemViewsHolder* StageListAdapter::HolderFor(int itemIndex) {
    rt::GameObject* view = m_listView ? m_listView->ViewFor(itemIndex) : nullptr;
    auto it = view ? m_holders.find(view) : m_holders.end();
    return it == m_holders.end() ? nullptr : &it->second;
}

rt::GameObject* StageListAdapter::CreateView(int) {
    if (!m_itemTemplate || !m_listView || !m_listView->Content()) return nullptr;
    rt::GameObject* view = rt::GameObject::Instantiate(*m_itemTemplate, m_listView->Content());
    view->SetActive(true);
    // The holder finds the view's child widgets once, here, so that filling it again needs no new
    // search.
    m_holders.emplace(view, StageListItemViewsHolder(*view));
    return view;
}

// Makes the holder on the spot for a view that has none yet; an index outside m_data leaves the
// view as it is.
void StageListAdapter::Fill(rt::GameObject& view, int itemIndex) {
    auto it = m_holders.find(&view);
    if (it == m_holders.end()) it = m_holders.emplace(&view, StageListItemViewsHolder(view)).first;
    if (itemIndex >= 0 && static_cast<size_t>(itemIndex) < m_data.size()) it->second.SetInfo(m_data[static_cast<size_t>(itemIndex)], OnSelectCallback);
}

}  // namespace Combyx

// m_stageButton, m_level and m_callback are left out because Awake and SetLevel supply them.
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
    // May stay unset: Awake then looks for the list view on the adapter's own object.
    type.Field("m_listView", &A::m_listView);
    type.Field("m_itemTemplate", &A::m_itemTemplate);
}
