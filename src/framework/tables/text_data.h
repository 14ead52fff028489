#pragma once
#include <string>
#include <string_view>

#include "framework/core/system_language.h"
#include "framework/tables/element.h"

namespace Kestu::Table {

// One text in the eight display languages; m_id is the text id.
class TextData : public Element {
public:
    std::string Korean, English, Spanish, German, French, Italian, Russian, Portuguese;

    // The column of that language as authored (an empty cell stays empty); languages without a
    // column get English.
    const std::string& Item(Sys::SystemLanguage language) const;
    bool SetColumn(std::string_view column, std::string value) override;
};

}  // namespace Kestu::Table
