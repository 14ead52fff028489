#include "framework/tables/table_manager.h"

#include <string>

#include "framework/core/log.h"

namespace Kestu::Table {

void TableManager::Initialize(std::function<void(bool)> callback) {
    if (m_initialized) return;
    for (const rt::AssetRef<Table>& ref : m_tables) {
        // A path that no loader resolved yet (the list was filled by hand) is loaded now.
        std::shared_ptr<const Table> asset = ref.Shared();
        if (!asset && !ref.Path().empty()) asset = Table::LoadAny(ref.Path());
        if (!asset) {
            Log::Error("TableManager: a configured table is missing" + (ref.Path().empty() ? "" : ": " + ref.Path()));
            continue;
        }
        std::unique_ptr<Table> copy = asset->Clone();
        const Table& table = *copy;
        const std::type_index type(typeid(table));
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

void TableManager::InstallTemplateLoader() {
    if (rt::TypeRegistry::HasAssetLoader(typeid(Table))) return;
    rt::TypeRegistry::SetAssetLoader<Table>([](const std::string& path) { return Table::LoadAny(path); });
}

Table* TableManager::GetInstance(std::type_index type) const {
    auto it = m_tableDict.find(type);
    return it == m_tableDict.end() ? nullptr : it->second.get();
}

}  // namespace Kestu::Table

RT_REGISTER_TYPE(Kestu::Table::Table, "Kestu.Table.Table") {}
RT_REGISTER_TYPE(Kestu::Table::TableManager, "Kestu.Table.TableManager") {
    Kestu::Table::TableManager::InstallTemplateLoader();
    type.Field("m_tables", &Kestu::Table::TableManager::m_tables);
}
