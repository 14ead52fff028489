/*
 * Keeps the shop's products in display order and picks lists out of them. Initialize() prepares
 * the rows, sorts them and only then publishes the table. The lists hold plain pointers to rows
 * the table owns, so they must not outlive it.
 */
#include "framework/tables/product_table.h"

#include <algorithm>

namespace Kestu::Table {
namespace {
const bool s_registered =
    (Table::RegisterKind(ProductTable::ClassName(), []() -> std::unique_ptr<Table> { return std::make_unique<ProductTable>(); }), true);
}  // namespace

ProductTable::~ProductTable() {
    if (s_instance == this) s_instance = nullptr;
}

void ProductTable::Initialize() {
    TableOf<ProductDefine>::Initialize();
    // Stable, so rows with equal m_order keep their authored order.
    std::stable_sort(m_tables.begin(), m_tables.end(), [](const auto& a, const auto& b) { return a->m_order < b->m_order; });
    s_instance = this;
}

std::vector<ProductDefine*>& ProductTable::GetList(ProductCategory category, std::vector<ProductDefine*>& list) const {
    list.clear();
    for (const auto& row : m_tables)
        if (row->Category == category) list.push_back(row.get());
    return list;
}

std::vector<ProductDefine*>& ProductTable::GetInterstitialProducts(std::vector<ProductDefine*>& list) const {
    list.clear();
    for (const auto& row : m_tables)
        if (row->Category == ProductCategory::Package && row->m_maxPurchase < 1) list.push_back(row.get());
    // Orders 1, 2, 2, 5 become 5, 2, 2, 1, and the two equal rows keep their relative order.
    std::stable_sort(list.begin(), list.end(), [](const ProductDefine* a, const ProductDefine* b) { return a->m_order > b->m_order; });
    return list;
}

}  // namespace Kestu::Table
