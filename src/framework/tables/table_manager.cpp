#include "framework/tables/table_manager.h"

#include <string>

#include "framework/core/log.h"

namespace Kestu::Table {

void TableManager::Initialize(std::function<void(bool)> callback) {
    if (m_initialized) return;
    for (const std::shared_ptr<const Table>& asset : m_tables) {
        if (!asset) {
            Log::Error("TableManager: a configured table is missing");
            continue;
        }
        std::unique_ptr<Table> copy = asset->Clone();
        const std::type_index type(typeid(*copy));
        // A second table of a type would shadow the first for every reader: keep the first.
        if (m_tableDict.count(type)) {
            Log::Error("An element with the same key already exists in the dictionary.\nKey: " +
                       std::string(copy->TypeName()));
            continue;
        }
        copy->Initialize();
        m_tableDict.emplace(type, std::move(copy));
    }
    m_initialized = true;
}

Table* TableManager::GetInstance(std::type_index type) const {
    auto it = m_tableDict.find(type);
    return it == m_tableDict.end() ? nullptr : it->second.get();
}

}  // namespace Kestu::Table
