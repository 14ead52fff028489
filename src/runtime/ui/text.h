#pragma once
#include "runtime/template/type_registry.h"
#include <string>

#include "runtime/render/text_layout.h"
#include "runtime/render/text_style.h"
#include "runtime/ui/graphic.h"

namespace rt {

class TextEngine;

// A label: UTF-8 text laid out in the rectangle with a size, weight, alignment, wrapping and
// line spacing. The layout is kept until the text, style, rectangle or display scale changes,
// so an unchanged label costs no layout and no rasterising.
class Text : public Graphic {
public:
    RT_COMPONENT(Text);

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    FontWeight Weight() const { return m_weight; }
    void SetWeight(FontWeight w);
    TextAlign Alignment() const { return m_alignment; }
    void SetAlignment(TextAlign a);
    TextVerticalAlign VerticalAlignment() const { return m_verticalAlignment; }
    void SetVerticalAlignment(TextVerticalAlign a);
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool on);
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s);

    // The layout as last drawn (empty before the first draw).
    const TextLayout& Layout() const { return m_layout; }
    TextStyle Style() const;

    void Populate(DrawList& list, float pixelsPerUnit) override;

    // The engine every label shares; loads the game's fonts from the resource roots on first use.
    static TextEngine& Engine();

protected:
    std::string m_text;
    float m_fontSize = 40;
    FontWeight m_weight = FontWeight::Regular;
    TextAlign m_alignment = TextAlign::Left;
    TextVerticalAlign m_verticalAlignment = TextVerticalAlign::Top;
    bool m_wrap = true;
    float m_lineSpacing = 1.2f;

private:
    TextLayout m_layout;
    std::string m_laidText;
    TextStyle m_laidStyle;
    Rect m_laidBox;
    float m_laidPpu = 0;
    bool m_laid = false;
};

}  // namespace rt
