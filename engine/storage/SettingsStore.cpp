#include "engine/storage/SettingsStore.hpp"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>

#include <sqlite3.h>

namespace engine {
namespace {

void Report(const std::string& what, sqlite3* db) {
    std::fprintf(stderr, "StoredSettings: %s: %s\n", what.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
}

/// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

const char* KindName(std::size_t index) {
    static constexpr const char* kNames[] = {"int", "float", "string"};
    return kNames[index];
}

/// An int row's value; an edited file may hold more than an int, which reads as the nearest int.
int StoredInt(sqlite3_stmt* stmt, int column) {
    const std::int64_t value = sqlite3_column_int64(stmt, column);
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

/// A float row's value. SQLite keeps a bound NaN as NULL, so NULL reads as NaN again.
float StoredFloat(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(stmt, column));
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::filesystem::path& path) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    if (!store->Open(path)) {
        std::fprintf(stderr, "StoredSettings: keeping settings in memory only; nothing will be saved to %s\n",
                     path.string().c_str());
        sqlite3_close(store->db_);
        store->db_ = nullptr;
        store->values_.clear();
    }
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInFolder(const std::filesystem::path& folder) {
    return OpenFile(folder / FileName);
}

SettingsStore::~SettingsStore() {
    CommitFrame();
    sqlite3_close(db_);
}

bool SettingsStore::Open(const std::filesystem::path& path) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (sqlite3_open_v2(path.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Report("cannot open " + path.string(), db_);
        return false;
    }
    // Another process holding the file only delays a frame briefly; the commit is retried next frame.
    sqlite3_busy_timeout(db_, 200);
    if (!Exec("CREATE TABLE IF NOT EXISTS stored_settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)"))
        return false;
    return LoadAll();
}

bool SettingsStore::LoadAll() {
    Statement select(db_, "SELECT key, kind, value FROM stored_settings");
    if (!select) {
        Report("cannot read the stored settings", db_);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        auto text = [&](int column) {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), column));
            return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(select.get(), column)));
        };
        const std::string key = text(0), kind = text(1);
        if (kind == "int") values_[key] = StoredInt(select.get(), 2);
        else if (kind == "float") values_[key] = StoredFloat(select.get(), 2);
        else if (kind == "string") values_[key] = text(2);
        else std::fprintf(stderr, "StoredSettings: skipping key '%s' of unknown kind '%s'\n", key.c_str(), kind.c_str());
    }
    if (rc != SQLITE_DONE) {
        Report("cannot read the stored settings", db_);
        return false;
    }
    return true;
}

bool SettingsStore::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Report(std::string("failed: ") + sql, db_);
    return false;
}

void SettingsStore::Set(const std::string& key, Value value) {
    values_[key] = std::move(value);
    dirty_.insert(key);
}

void SettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

template <class T>
std::optional<T> SettingsStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const T* value = std::get_if<T>(&it->second);
    if (!value) return std::nullopt;
    return *value;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    return Get<int>(key).value_or(defaultValue);
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    return Get<float>(key).value_or(defaultValue);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get<std::string>(key).value_or(defaultValue);
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void SettingsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    dirty_.insert(key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    deleteAllPending_ = true;
}

void SettingsStore::Save() { CommitFrame(); }

void SettingsStore::CommitFrame() {
    if (!HasPendingChanges()) return;
    if (!db_) {
        dirty_.clear();
        deleteAllPending_ = false;
        return;
    }
    if (!Exec("BEGIN IMMEDIATE")) return;
    if (WriteChanges() && Exec("COMMIT")) {
        dirty_.clear();
        deleteAllPending_ = false;
        return;
    }
    // Nothing of the frame lands half-way; the pending changes stay queued for the next commit.
    Exec("ROLLBACK");
}

bool SettingsStore::WriteChanges() {
    if (deleteAllPending_ && !Exec("DELETE FROM stored_settings")) return false;
    Statement upsert(db_, "INSERT OR REPLACE INTO stored_settings(key, kind, value) VALUES (?1, ?2, ?3)");
    Statement remove(db_, "DELETE FROM stored_settings WHERE key = ?1");
    if (!upsert || !remove) {
        Report("cannot prepare the settings statements", db_);
        return false;
    }
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* stmt = it == values_.end() ? remove.get() : upsert.get();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            sqlite3_bind_text(stmt, 2, KindName(it->second.index()), -1, SQLITE_STATIC);
            if (auto i = std::get_if<int>(&it->second)) sqlite3_bind_int(stmt, 3, *i);
            else if (auto f = std::get_if<float>(&it->second)) sqlite3_bind_double(stmt, 3, *f);
            else {
                const auto& s = std::get<std::string>(it->second);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            Report("cannot write key '" + key + "'", db_);
            return false;
        }
    }
    return true;
}

}  // namespace engine
