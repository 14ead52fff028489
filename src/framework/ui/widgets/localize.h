#pragma once
#include <string>
#include <string_view>

#include "framework/core/system_language.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Text;
}

namespace Kestu::UI::Helper {

// Shows the text-table entry of m_textId in its label, from its first frame on, and again
// whenever the display language changes. The label is m_uiText when set (a widget template's
// root naming its label, so a screen sets only the id), else the text on the same object.
// m_textId is authored, or else the label's own text at creation; an id the table lacks shows
// the id itself, and an empty id leaves the label alone (code fills it).
class Localize : public rt::Behaviour {
public:
    RT_COMPONENT(Localize);

    // Broadcast (optional) after the display language changed.
    static constexpr std::string_view LANGUAGE_ON_UPDATED = "LANGUAGE_ON_UPDATED";

    std::string m_textId;
    rt::Ref<rt::Text> m_uiText;

    void Localization();
    // Switches the text table's language and tells every label.
    static void SetLanguage(Sys::SystemLanguage language);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    bool m_started = false;
};

}  // namespace Kestu::UI::Helper
