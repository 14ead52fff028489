/*
 * Ends the SetColumn() chain: row types hand on columns they don't know.
 */
#include "framework/tables/element.h"

namespace Kestu::Table {

bool Element::SetColumn(std::string_view column, std::string value) {
    if (column != "id") return false;
    m_id = std::move(value);
    return true;
}

}  // namespace Kestu::Table
