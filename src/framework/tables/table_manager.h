#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/generic/system_behaviour.h"
#include "framework/tables/table.h"

namespace Kestu::Table {

// Owns the prepared working copy of every configured table for the whole run and hands them out
// by type.
class TableManager : public Generic::SystemBehaviour<TableManager> {
public:
    static constexpr std::string_view ClassName() { return "Kestu.Table.TableManager"; }

    // The configured assets, in configured order; never changed.
    std::vector<std::shared_ptr<const Table>> m_tables;

    // Prepares every configured table once; the callback is not called.
    void Initialize(std::function<void(bool)> callback) override;
    bool IsInitialized() const { return m_initialized; }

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
