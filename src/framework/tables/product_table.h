#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "framework/tables/product_define.h"
#include "framework/tables/table_of.h"

namespace Kestu::Table {

// Every product the shop sells, in display order (ascending m_order) once prepared.
class ProductTable : public TableOf<ProductDefine> {
public:
    static constexpr std::string_view ClassName() { return "ProductTable"; }
    std::string_view TypeName() const override { return ClassName(); }
    std::unique_ptr<Table> Clone() const override { return std::unique_ptr<Table>(new ProductTable(*this)); }

    ProductTable() = default;
    ~ProductTable() override;

    // The prepared table of this run, or null before the table manager prepared one.
    static ProductTable* Instance() { return s_instance; }

    void Initialize() override;
    std::vector<ProductDefine*>& GetList(ProductCategory category, std::vector<ProductDefine*>& list) const;
    // Packages without a purchase limit, highest m_order first.
    std::vector<ProductDefine*>& GetInterstitialProducts(std::vector<ProductDefine*>& list) const;

private:
    ProductTable(const ProductTable&) = default;
    static inline ProductTable* s_instance = nullptr;
};

}  // namespace Kestu::Table
