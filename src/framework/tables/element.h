#pragma once
#include <string>
#include <string_view>

namespace Kestu::Table {

// One row of a table, keyed by m_id. Authored columns arrive as text; a row type turns them into
// typed values in Update(), which runs once the row is in its table's id map.
class Element {
public:
    virtual ~Element() = default;

    std::string m_id;

    virtual void Update() {}
    // Takes one authored column. False for a column this row type does not have, so the loader can
    // point at a misspelt column instead of silently dropping it.
    virtual bool SetColumn(std::string_view column, std::string value);
};

}  // namespace Kestu::Table
