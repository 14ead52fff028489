/*
 * Turns a label's text and style into draw-list text, laying it out again only when an input
 * differs from the last layout. The setters store a value and call Changed; no layout happens
 * there. Populate later compares the text, style, box and scale with the m_laid copies and asks
 * the shared engine for a new layout on a mismatch.
 */
#include "runtime/ui/text.h"

#include <memory>

#include "runtime/core/paths.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/text_engine.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_changes.h"

namespace rt {

// The engine is built and its fonts are loaded on the first call, so the resource roots must be
// set by then; later calls do not read them again.
TextEngine& Text::Engine() {
    static std::unique_ptr<TextEngine> engine;
    if (!engine) {
        engine = std::make_unique<TextEngine>();
        engine->LoadDefaultFonts(Paths::ResourceRoots());
    }
    return *engine;
}

// Setting the same text again returns before Changed, so code may set an unchanged label every
// frame without marking it.
void Text::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    Changed();
}
void Text::SetFontSize(float size) {
    m_fontSize = size;
    Changed();
}
void Text::SetWeight(FontWeight w) {
    m_weight = w;
    Changed();
}
void Text::SetAlignment(TextAlign a) {
    m_alignment = a;
    Changed();
}
void Text::SetVerticalAlignment(TextVerticalAlign a) {
    m_verticalAlignment = a;
    Changed();
}
void Text::SetWrap(bool on) {
    m_wrap = on;
    Changed();
}
void Text::SetLineSpacing(float s) {
    m_lineSpacing = s;
    Changed();
}

TextStyle Text::Style() const {
    TextStyle s;
    s.size = m_fontSize;
    s.weight = m_weight;
    s.align = m_alignment;
    s.verticalAlign = m_verticalAlignment;
    s.wrap = m_wrap;
    s.lineSpacing = m_lineSpacing;
    return s;
}

namespace {
// A field added to TextStyle must be compared here too, or changing it would keep the old layout.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.weight == b.weight && a.align == b.align && a.verticalAlign == b.verticalAlign &&
           a.wrap == b.wrap && a.lineSpacing == b.lineSpacing;
}
}  // namespace

void Text::Populate(DrawList& list, float pixelsPerUnit) {
    // Empty text draws nothing and leaves the cached layout as it was.
    if (m_text.empty()) return;
    const Rect box = rectTransform().GetRect();
    const TextStyle style = Style();
    if (!m_laid || m_laidText != m_text || !SameStyle(style, m_laidStyle) || !(box == m_laidBox) ||
        m_laidPpu != pixelsPerUnit) {
        m_layout = Engine().Layout(std::string_view(m_text), style, box, pixelsPerUnit);
        m_laidText = m_text;
        m_laidStyle = style;
        m_laidBox = box;
        m_laidPpu = pixelsPerUnit;
        m_laid = true;
    }
    // The colour is passed at draw time and is no part of the comparison, so a new colour reuses
    // the layout.
    list.AddText(m_layout, DrawColor());
}

}  // namespace rt

RT_REGISTER_ENUM(rt::FontWeight, "rt.FontWeight") {
    type.Value("Regular", rt::FontWeight::Regular).Value("Bold", rt::FontWeight::Bold);
}
RT_REGISTER_ENUM(rt::TextAlign, "rt.TextAlign") {
    type.Value("Left", rt::TextAlign::Left).Value("Center", rt::TextAlign::Center).Value("Right", rt::TextAlign::Right);
}
RT_REGISTER_ENUM(rt::TextVerticalAlign, "rt.TextVerticalAlign") {
    type.Value("Top", rt::TextVerticalAlign::Top)
        .Value("Middle", rt::TextVerticalAlign::Middle)
        .Value("Bottom", rt::TextVerticalAlign::Bottom);
}
RT_REGISTER_TYPE(rt::Text, "rt.Text") {
    type.Base<rt::Graphic>();
    type.Field("m_text", &rt::Text::m_text);
    type.Field("m_fontSize", &rt::Text::m_fontSize);
    type.Field("m_weight", &rt::Text::m_weight);
    type.Field("m_alignment", &rt::Text::m_alignment);
    type.Field("m_verticalAlignment", &rt::Text::m_verticalAlignment);
    type.Field("m_wrap", &rt::Text::m_wrap);
    type.Field("m_lineSpacing", &rt::Text::m_lineSpacing);
    type.Operation("SetText", &rt::Text::SetText);
}
