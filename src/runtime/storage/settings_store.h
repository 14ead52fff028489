#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace rt {

// Integers and strings by key. Values live in memory; Save() writes the changed ones to one SQLite
// file in a single transaction, so a crash leaves either the previous or the new values on disk.
// A file that cannot be used is reported and the store keeps working in memory.
class SettingsStore {
public:
    SettingsStore();  // in memory only
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (or creates) the file and reads every stored value. Never fails: a file that is not a
    // database is moved aside to "<name>.broken-N" and a new one started; a folder that cannot be
    // written leaves the store in memory. Both are logged.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    // Reads every stored value of an existing file without changing anything on disk (no file is
    // created, moved or locked for writing; a read-only folder is fine). Null and the reason when
    // it cannot be read. The store answers from memory and cannot be saved.
    static std::unique_ptr<SettingsStore> OpenReadOnly(const std::filesystem::path& file, std::string& error);

    // The store the game reads and writes. An in-memory one until the app installs another.
    static SettingsStore& Current();
    // Installs `store` as the current one (nullptr: back to a fresh in-memory store) and hands back
    // the previous one if it was installed through here.
    static std::unique_ptr<SettingsStore> SetCurrent(std::unique_ptr<SettingsStore> store);

    bool HasKey(std::string_view key) const;
    // The value, or `defaultValue` when the key is missing or holds the other kind.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes what changed since the last save. False (and logged) when the file could not be
    // written; the values stay in memory and the next Save() tries again.
    bool Save();

    // Something was set or deleted since the last successful Save().
    bool HasUnsavedChanges() const { return !m_dirty.empty() || m_deleteAllPending; }

    // False when the store has no file behind it.
    bool IsPersistent() const { return m_db != nullptr; }
    const std::filesystem::path& File() const { return m_file; }

private:
    using Value = std::variant<int32_t, std::string>;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;

    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    bool OpenFile(const std::filesystem::path& file);
    bool Prepare(bool fresh);
    bool LoadAll();
    void CloseDb();
    bool Exec(const char* sql);
    std::string DbError() const;

    // How long an open or a save waits for another process that holds the file.
    static constexpr int BUSY_TIMEOUT_MS = 2000;

    Map m_values;
    std::unordered_set<std::string, Hash, std::equal_to<>> m_dirty;
    bool m_deleteAllPending = false;
    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
};

}  // namespace rt
