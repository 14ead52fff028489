#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/tables/table.h"

namespace Kestu::Table {

// The shared preparation step, kept out of the template.
class TableLog {
public:
    static void DuplicateKey(std::string_view id);
};

// A table over row type T (an Element). m_tables is the authored content in authored order;
// m_dictionary, built by Initialize(), holds the first row of each id.
template <class T>
class TableOf : public Table {
public:
    std::vector<std::unique_ptr<T>> m_tables;
    std::unordered_map<std::string, T*> m_dictionary;

    void Initialize() override {
        Table::Initialize();
        m_dictionary.clear();
        for (auto& row : m_tables) {
            if (!m_dictionary.emplace(row->m_id, row.get()).second) {
                TableLog::DuplicateKey(row->m_id);
                continue;
            }
            row->Update();
        }
    }

    int32_t Count() const override { return static_cast<int32_t>(m_tables.size()); }
    std::unique_ptr<Element> CreateElement() const override { return std::make_unique<T>(); }

    Element* IndexOf(int32_t index) const override {
        if (index < 0 || index >= Count()) return nullptr;
        return m_tables[static_cast<size_t>(index)].get();
    }
    template <class U>
    U* IndexOf(int32_t index) const {
        return dynamic_cast<U*>(IndexOf(index));
    }

    Element* AddElement() override {
        m_tables.push_back(std::make_unique<T>());
        return m_tables.back().get();
    }
    void Delete(const Element* element) override {
        std::erase_if(m_tables, [element](const std::unique_ptr<T>& row) { return row.get() == element; });
    }

    Element* Find(std::string_view id) const override {
        auto it = m_dictionary.find(std::string(id));
        return it == m_dictionary.end() ? nullptr : it->second;
    }
    template <class U>
    U* Find(std::string_view id) const {
        if (id.empty()) return nullptr;
        return dynamic_cast<U*>(Find(id));
    }

protected:
    TableOf() = default;
    // A deep copy of the rows; the id map is rebuilt by Initialize().
    TableOf(const TableOf& other) : Table(other) {
        m_tables.reserve(other.m_tables.size());
        for (auto& row : other.m_tables) m_tables.push_back(std::make_unique<T>(*row));
    }

    Element& AppendRow() override { return *AddElement(); }
    void ClearRows() override {
        m_tables.clear();
        m_dictionary.clear();
    }
};

}  // namespace Kestu::Table
