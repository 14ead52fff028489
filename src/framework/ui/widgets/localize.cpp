/*
 * Looks up the label's id in the text table and writes the result at Start, on every language
 * broadcast while enabled, and when enabled again later. SetLanguage changes the table first and
 * then broadcasts, because the listening labels read the table's current language during the
 * broadcast.
 */
#include "framework/ui/widgets/localize.h"

#include "framework/tables/text_table.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/ui/text.h"

namespace Kestu::UI::Helper {

void Localize::Awake() {
    if (!m_uiText) m_uiText = gameObject().GetComponent<rt::Text>();
    // The label's text has to be taken as the id here, before Localization overwrites it with a
    // translation.
    if (m_textId.empty() && m_uiText) m_textId = m_uiText->GetText();
}

void Localize::OnEnable() {
    // `this` is passed as the key by which OnDisable removes the listener.
    rt::Messenger::AddListener(LANGUAGE_ON_UPDATED, [this] { Localization(); }, this);
    // A label that was hidden while the language changed catches up.
    if (m_started) Localization();
}

void Localize::Start() {
    // Until this is set, OnEnable leaves the label alone, so the first lookup happens here and not
    // twice.
    m_started = true;
    Localization();
}

void Localize::OnDisable() { rt::Messenger::RemoveListener(LANGUAGE_ON_UPDATED, this); }

void Localize::Localization() {
    rt::Text* text = m_uiText.Get();
    // No id: the label is filled by code (a dialog's button), not from the table.
    if (!text || m_textId.empty()) return;
    std::string s = Table::TextTable::Localize(m_textId);
    text->SetText(s.empty() ? m_textId : std::move(s));
}

void Localize::SetLanguage(Sys::SystemLanguage language) {
    Table::TextTable* table = Table::TextTable::Instance();
    if (!table) return;
    // A language the table does not support becomes English, and the labels are still told.
    table->m_curLanguage = table->IsSupported(language) ? language : Sys::SystemLanguage::English;
    rt::Messenger::Broadcast(LANGUAGE_ON_UPDATED, rt::Messenger::Mode::Optional);
}

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::Localize, "Kestu.UI.Helper.Localize") {
    type.Field("m_textId", &Kestu::UI::Helper::Localize::m_textId);
    type.Field("m_uiText", &Kestu::UI::Helper::Localize::m_uiText);
    type.Operation("Localization", &Kestu::UI::Helper::Localize::Localization);
}
