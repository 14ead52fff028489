#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/generic/system_behaviour.h"
#include "framework/tables/table.h"
#include "runtime/template/type_registry.h"

namespace Kestu::Table {

// Owns the prepared working copy of every configured table for the whole run and hands them out
// by type.
class TableManager : public Generic::SystemBehaviour<TableManager> {
public:
    static constexpr std::string_view ClassName() { return "Kestu.Table.TableManager"; }

    RT_COMPONENT(TableManager);

    // The configured assets by resource path, in configured order; never changed.
    std::vector<rt::AssetRef<Table>> m_tables;

    // Prepares every configured table once; the callback is not called.
    void Initialize(std::function<void(bool)> callback) override;
    bool IsInitialized() const { return m_initialized; }
    // Lets templates load the configured table assets by path (Table::LoadAny). Idempotent; the
    // manager's type description does it before any template reads its list.
    static void InstallTemplateLoader();

    Table* GetInstance(std::type_index type) const;
    template <class T>
    T* GetInstance() const {
        return dynamic_cast<T*>(GetInstance(std::type_index(typeid(T))));
    }

private:
    std::unordered_map<std::type_index, std::unique_ptr<Table>> m_tableDict;
    bool m_initialized = false;
};

}  // namespace Kestu::Table
