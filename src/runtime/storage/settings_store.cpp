/*
 * Keeps settings in an in-memory map and mirrors them to one SQLite table. Opening prepares the
 * connection and its statements, then loads the whole table, so later reads and changes touch
 * memory alone. A change notes its key in a dirty set, or raises a flag for delete-all; Save()
 * turns those notes into one transaction and drops them once the commit has gone through. A null
 * connection marks a store that cannot be saved: a read-only load and a failed open both end that
 * way.
 */
#include "runtime/storage/settings_store.h"

#include <sqlite3.h>

#include <system_error>

#include "runtime/core/debug_log.h"

namespace rt {
namespace {

// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialization.
std::unique_ptr<SettingsStore>& CurrentSlot() {
    static std::unique_ptr<SettingsStore> s_current;
    return s_current;
}

// A path as the file: URI wants it (percent-encoded where it must be).
std::string UriPath(const std::filesystem::path& file) {
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up compare as large values and c >> 4
    // stays within 0 to 15. A space (0x20) becomes "%20"; the two UTF-8 bytes C3 A9 become
    // "%C3%A9"; a slash stays as it is.
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7F) {
            static constexpr char HEX[] = "0123456789ABCDEF";
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The first "<file>.broken-N" that does not exist yet, so an earlier broken file is never replaced.
std::filesystem::path BrokenName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".broken-" + std::to_string(n);
        // With ".broken-1" already there, the result is ".broken-2". The error_code form does not
        // throw, and an error counts as "does not exist", which ends the search.
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { CloseDb(); }

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
    auto store = std::make_unique<SettingsStore>();
    store->m_file = file;
    std::error_code ec;
    // A failure here is not examined: if the folder is still missing, opening the file fails next
    // and is logged there.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    store->OpenFile(file);
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenReadOnly(const std::filesystem::path& file, std::string& error) {
    auto store = std::make_unique<SettingsStore>();
    store->m_file = file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no settings file " + file.string();
        return nullptr;
    }
    // Plainly first; a folder that cannot be written (a read-only mount) cannot hold the lock
    // files a WAL database wants, so then as an unchanging file.
    const std::string uri = "file:" + UriPath(file) + "?immutable=1";
    // The second entry is reached only if the first could not be opened or read. SQLITE_OPEN_URI
    // is what makes SQLite parse "file:" and the immutable parameter rather than take them as a
    // file name.
    for (const auto& [name, flags] : {std::pair{file.string(), SQLITE_OPEN_READONLY},
                                      std::pair{uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
            store->m_db = db;
            // SQLite opens lazily, so a successful open does not yet prove the file is readable;
            // reading the whole table does. DbError() needs m_db, so the reason is taken before
            // the pointer is cleared.
            const bool loaded = store->LoadAll();
            error = loaded ? "" : store->DbError();
            store->m_db = nullptr;  // nothing is ever written through it
            sqlite3_close_v2(db);
            if (loaded) return store;
        } else {
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            // A failed open can still hand back a handle, which has to be closed; closing null
            // does nothing.
            sqlite3_close_v2(db);
        }
    }
    error = file.string() + " cannot be read (" + error + ")";
    return nullptr;
}

SettingsStore& SettingsStore::Current() {
    auto& slot = CurrentSlot();
    // The in-memory store is made on demand, also after SetCurrent(nullptr). The returned
    // reference holds until the slot is given another store and the old one is destroyed.
    if (!slot) slot = std::make_unique<SettingsStore>();
    return *slot;
}

// Ownership of the old store passes to the caller, including one that Current() made itself.
// Nothing is saved here, so its unsaved changes stay with it.
std::unique_ptr<SettingsStore> SettingsStore::SetCurrent(std::unique_ptr<SettingsStore> store) {
    auto previous = std::move(CurrentSlot());
    CurrentSlot() = std::move(store);
    return previous;
}

bool SettingsStore::OpenFile(const std::filesystem::path& file) {
    // The second round exists for one case: the file was unusable and has been moved aside. Other
    // failures, such as a lock held past the timeout, leave the file where it is.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::error_code ec;
        // An empty file counts as fresh, as SQLite treats it as a new database. If the size cannot
        // be read, file_size gives the largest value rather than 0, so the file is not taken for
        // fresh.
        const bool fresh = !std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0;
        const int rc = sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        int failure = rc;
        if (rc == SQLITE_OK) {
            // Before anything touches the file: the pragmas below take locks too, and a second
            // process opening the store at the same moment must wait for them, not give up.
            sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MS);
            // Primary codes only, so the comparison with SQLITE_CORRUPT below also catches its
            // extended variants.
            sqlite3_extended_result_codes(m_db, 0);
            if (Prepare(fresh) && LoadAll()) return true;
            failure = sqlite3_errcode(m_db);
        }
        // Code and message both belong to the connection and must be read before CloseDb().
        // Without a handle, the text comes from the return code.
        const std::string message = m_db ? DbError() : sqlite3_errstr(rc);
        CloseDb();
        if (attempt == 0 && (failure == SQLITE_NOTADB || failure == SQLITE_CORRUPT)) {
            // Keep the unreadable file for whoever wants to look at it, then start a new one.
            const std::filesystem::path aside = BrokenName(file);
            std::error_code ec;
            std::filesystem::rename(file, aside, ec);
            if (ec) {
                DebugLog::Error("Settings file " + file.string() + " is not a usable database (" + message +
                                ") and cannot be moved aside (" + ec.message() + "); settings stay in memory");
                return false;
            }
            // SQLite finds these side files by the database's name plus the suffix. Moving them
            // keeps old log content away from the new database, and "x.broken-1-wal" still matches
            // "x.broken-1".
            for (const char* suffix : {"-wal", "-shm"}) {
                std::filesystem::path side = file;
                side += suffix;
                if (std::filesystem::exists(side, ec)) {
                    std::filesystem::path sideAside = aside;
                    sideAside += suffix;
                    std::filesystem::rename(side, sideAside, ec);
                }
            }
            DebugLog::Error("Settings file " + file.string() + " is not a usable database (" + message +
                            "); kept it as " + aside.filename().string() + " and started a new one");
            continue;
        }
        DebugLog::Error("Cannot open settings file " + file.string() + " (" + message + "); settings stay in memory");
        m_values.clear();
        return false;
    }
    return false;
}

bool SettingsStore::Prepare(bool fresh) {
    // The value column has no declared type, so SQLite stores what is bound without converting it:
    // the string "42" stays text and the number 42 stays an integer, which LoadAll() relies on to
    // tell the kinds apart.
    const char* table = "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
    // A new file holds nothing to lose: it turns to WAL and gets its table without waiting for the
    // disk (six syncs, some 20 ms before the first frame of a first run). Broken by a power cut, it
    // would be put aside as unreadable and started again, as empty as it was.
    if (fresh && (!Exec("PRAGMA synchronous=OFF") || !Exec("PRAGMA journal_mode=WAL") || !Exec(table))) return false;
    // WAL with synchronous=NORMAL: a commit is atomic and survives a killed process without an fsync
    // per save; only a power cut can lose the very last save, never corrupt the file.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(table)) return false;
    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Statement statements[] = {
        {&m_upsert, "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&m_delete, "DELETE FROM settings WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM settings"},
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
        {&m_rollback, "ROLLBACK"},
    };
    // The table must exist by now, since preparing a statement checks the names in it. If one
    // fails, the later pointers are still null and CloseDb() finalizes the ones already made.
    for (const auto& s : statements)
        if (sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr) != SQLITE_OK) return false;
    return true;
}

// Rows go into a local map that replaces m_values only after the last row was read, so an error
// midway leaves the old values in place.
bool SettingsStore::LoadAll() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, value FROM settings", -1, &select, nullptr) != SQLITE_OK) return false;
    Map values;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The length is asked for after the text, so it counts the UTF-8 bytes just returned;
        // using it keeps any zero byte inside the key.
        const int keyLength = sqlite3_column_bytes(select, 0);
        if (!key) continue;
        std::string k(key, static_cast<size_t>(keyLength));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER:
                values.insert_or_assign(std::move(k), static_cast<int32_t>(sqlite3_column_int64(select, 1)));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                values.insert_or_assign(std::move(k), std::string(text, static_cast<size_t>(sqlite3_column_bytes(select, 1))));
                break;
            }
            default: break;  // not written by us: ignore
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return false;
    m_values = std::move(values);
    return true;
}

// Can be called at any stage, even twice: finalizing null does nothing and the pointers are reset.
// Statements go before the connection, which would otherwise linger until the last of them was
// finalized.
void SettingsStore::CloseDb() {
    for (sqlite3_stmt** s : {&m_upsert, &m_delete, &m_deleteAll, &m_begin, &m_commit, &m_rollback}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SettingsStore::Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string SettingsStore::DbError() const { return m_db ? sqlite3_errmsg(m_db) : "no database"; }

// The pointer stays valid until the entry is erased or the map is cleared or replaced; adding
// other keys does not move it.
const SettingsStore::Value* SettingsStore::Find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* v = Find(key);
    // No conversion between kinds: a key holding the string "7" gives the default here.
    if (const auto* i = v ? std::get_if<int32_t>(v) : nullptr) return *i;
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    if (const auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return std::string(defaultValue);
}

void SettingsStore::Set(std::string_view key, Value value) {
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        // An equal value leaves the key clean and causes no write. The comparison includes the
        // kind, so going from 1 to "1" is a change.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        m_values.emplace(std::string(key), std::move(value));
    }
    if (!m_dirty.contains(key)) m_dirty.emplace(key);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }

void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    // The dirty set holds just the key; Save() sees that the value is gone and deletes the row. If
    // the key was set and deleted between two saves, that delete matches no row and still
    // succeeds.
    if (!m_dirty.contains(key)) m_dirty.emplace(key);
}

void SettingsStore::DeleteAll() {
    m_values.clear();
    // The pending delete-all covers the earlier changes. Keys set afterwards become dirty again
    // and are written after it.
    m_dirty.clear();
    m_deleteAllPending = true;
}

bool SettingsStore::Save() {
    if (!m_db) return false;
    if (m_dirty.empty() && !m_deleteAllPending) return true;

    // The reset makes the statement ready for its next use and ends its hold on the database; a
    // statement must be reset before it can be bound again.
    auto run = [](sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    };
    // BEGIN IMMEDIATE takes the write lock up front, so waiting for another process happens here,
    // before any row is touched.
    bool ok = run(m_begin);
    // Must precede the upserts: after DeleteAll() and SetInt("a", 1), the table ends with the
    // single row "a".
    if (ok && m_deleteAllPending) ok = run(m_deleteAll);
    for (auto it = m_dirty.begin(); ok && it != m_dirty.end(); ++it) {
        const std::string& key = *it;
        const Value* v = Find(key);
        if (!v) {
            // SQLITE_STATIC means SQLite does not copy the bytes. They live in m_dirty and
            // m_values, which stay unchanged until the bindings are cleared below.
            sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = run(m_delete);
            continue;
        }
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<int32_t>(v)) {
            sqlite3_bind_int(m_upsert, 2, *i);
        } else {
            const auto& s = std::get<std::string>(*v);
            sqlite3_bind_text(m_upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        ok = run(m_upsert);
    }
    if (ok) ok = run(m_commit);
    sqlite3_clear_bindings(m_upsert);
    sqlite3_clear_bindings(m_delete);
    if (!ok) {
        // Taken before the rollback, which would replace the message with its own result.
        const std::string message = DbError();
        // Autocommit is on when no transaction is open: BEGIN failed, or SQLite already rolled
        // back by itself.
        if (!sqlite3_get_autocommit(m_db)) run(m_rollback);
        DebugLog::Error("Cannot save settings to " + m_file.string() + " (" + message + ")");
        return false;
    }
    // Reached only after the commit; a failed save keeps both notes, so the next one writes the
    // same changes again.
    m_dirty.clear();
    m_deleteAllPending = false;
    return true;
}

}  // namespace rt
