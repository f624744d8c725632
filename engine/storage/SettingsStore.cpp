/*
 * Keeps typed settings in an in-memory map and mirrors them to one SQLite table. Opening creates
 * the folder and table, then loads the rows into values_ or, for rows whose value cannot be read,
 * into unreadable_. Reads are served from memory alone, while setters and deletes change memory at
 * once and mark the key in dirty_ or raise deleteAllPending_. CommitFrame turns those marks into
 * one transaction and drops them once the commit has succeeded. A null db_ means memory-only
 * operation, which is also what a failed open falls back to.
 */
#include "engine/storage/SettingsStore.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <system_error>

#include <sqlite3.h>
#include <unistd.h>

namespace engine {
namespace {

// SQLite keeps just the latest error of a connection, so call this before making another call on
// db. A null db is what sqlite3_open_v2 leaves when it cannot allocate the handle.
void Report(const std::string& what, sqlite3* db) {
    std::fprintf(stderr, "StoredSettings: %s: %s\n", what.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
}

/// A prepared statement that finalises itself.
class Statement {
public:
    // When the SQL does not compile, stmt_ stays null and the bool test is false. Finalising a
    // null statement does nothing, so the destructor needs no check.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// index is the variant index of a Value, so kNames must follow the order int, float, string of
// that type. LoadRow compares the stored kind with the same three words.
const char* KindName(std::size_t index) {
    static constexpr const char* kNames[] = {"int", "float", "string"};
    return kNames[index];
}

// Frames retry a failed commit, so once the store is open a lock only needs a short wait.
constexpr int kFrameLockWaitMs = 200;

/// The whole text as a number, or none (an empty text, trailing characters).
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and skips no leading space. "12abc" stops at the 'a', short of
    // end, and gives none, as does "1e999", which reports an out-of-range error. "inf" and "nan"
    // do parse, so callers still have to deal with non-finite results.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

/// A finite number rounded and clamped to the int range; none when it is not finite.
std::optional<int> ClampToInt(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Clamping comes before rounding, so the result fits an int: 3e9 becomes 2147483647. llround
    // takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::llround(std::clamp(value, lo, hi)));
}

/// A finite number clamped to the float range; infinities stay as they are.
float ClampToFloat(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    // Converting a finite double beyond the float range is undefined in C++, hence the clamp:
    // 1e300 becomes the largest float. NaN takes the plain cast, like the infinities.
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, -largest, largest)) : static_cast<float>(value);
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    // The text is fetched before its length because fetching may convert the value, and
    // sqlite3_column_bytes then counts the converted form. Passing the length keeps embedded zero
    // bytes. A NULL column gives an empty string.
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::filesystem::path& path,
                                                       std::chrono::milliseconds lockWait) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    if (!store->Open(path, lockWait)) {
        std::fprintf(stderr, "StoredSettings: keeping settings in memory only; nothing will be saved to %s\n",
                     path.string().c_str());
        // A failed open can still leave a handle that has to be closed, and closing null is
        // harmless. The null db_ is what makes IsPersistent false and lets CommitFrame skip the
        // file.
        sqlite3_close(store->db_);
        store->db_ = nullptr;
        // Loading may have stopped midway; the rows read so far are dropped so that the store
        // starts empty rather than with part of the settings.
        store->values_.clear();
        store->unreadable_.clear();
    }
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInFolder(const std::filesystem::path& folder,
                                                           std::chrono::milliseconds lockWait) {
    return OpenFile(folder / FileName, lockWait);
}

SettingsStore::~SettingsStore() {
    // The last changes need the connection, so they are committed before it closes. The statements
    // used are finalised when WriteChanges returns, leaving none open to hold up the close.
    CommitFrame();
    sqlite3_close(db_);
}

bool SettingsStore::Open(const std::filesystem::path& path, std::chrono::milliseconds lockWait) {
    std::error_code error;
    // A bare file name has an empty parent path, so the current folder stands in for it.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // The error_code overload reports failure without throwing. Its return value is no guide,
    // being false for a folder that already exists, so the is_directory check below decides.
    if (path.has_parent_path()) std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder)) {
        const bool exists = std::filesystem::exists(folder);
        openFailure_ = exists ? folder.string() + " is not a folder"
                              : "the folder " + folder.string() + " cannot be made (" + error.message() + ")";
        std::fprintf(stderr, "StoredSettings: %s\n", openFailure_.c_str());
        return false;
    }
    if (sqlite3_open_v2(path.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Report("cannot open " + path.string(), db_);
        return Fail(path);
    }
    // SQLite opens a file it may not write read-only: every frame's save would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        openFailure_ = path.string() + " cannot be written";
        std::fprintf(stderr, "StoredSettings: %s\n", openFailure_.c_str());
        return false;
    }
    // Reading the store at start must not give up on a lock another process holds briefly: without
    // its values the game would look like a first start.
    sqlite3_busy_timeout(db_, static_cast<int>(lockWait.count()));
    // With a write-ahead log a commit is on its way to disk once the log write returns, so a killed
    // process still keeps every committed frame; the log is flushed to the disk only at checkpoints,
    // which keeps a saving frame short. (A power cut may lose the last frames, never corrupt the file.)
    // A file system without the log's shared memory keeps the rollback journal; both are crash safe.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    // Opening does not yet read the file's content, so a file that is no database shows up when
    // statements run, at the latest here. Creating the table first lets a new file load as zero
    // rows.
    if (!Exec("CREATE TABLE IF NOT EXISTS stored_settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)") ||
        !LoadAll())
        return Fail(path);
    // Another process holding the file only delays a frame briefly; the commit is retried next frame.
    sqlite3_busy_timeout(db_, kFrameLockWaitMs);
    return true;
}

bool SettingsStore::Fail(const std::filesystem::path& path) {
    const std::string file = path.string();
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // Reads the code of the latest failed call, so no other SQLite call may come between that
    // failure and this one. Extended codes are not switched on, so each case also covers the
    // variants of its primary code.
    switch (db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            openFailure_ = file + " is locked by another process";
            break;
        case SQLITE_NOTADB:
            openFailure_ = file + " is not a database";
            break;
        case SQLITE_CORRUPT:
            openFailure_ = file + " is damaged";
            break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            openFailure_ = file + " cannot be written";
            break;
        case SQLITE_FULL:
            openFailure_ = "the disk holding " + file + " is full";
            break;
        case SQLITE_CANTOPEN:
            // SQLITE_CANTOPEN has several causes, so the file system is asked which one applies.
            // Creating a file in a folder takes both write and search permission, hence W_OK with
            // X_OK.
            if (std::filesystem::is_directory(path)) {
                openFailure_ = file + " is a folder, not a file";
            } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
                openFailure_ = "the folder " + folder.string() + " cannot be written";
            } else {
                openFailure_ = file + " cannot be opened";
            }
            break;
        default:
            openFailure_ = file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    }
    return false;
}

bool SettingsStore::LoadAll() {
    Statement select(db_, "SELECT key, kind, value FROM stored_settings");
    if (!select) {
        Report("cannot read the stored settings", db_);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        LoadRow(ColumnText(select.get(), 0), ColumnText(select.get(), 1), select.get(), 2);
    }
    // The loop ends on the last row or on an error, and rc tells them apart. Rows loaded before an
    // error remain in values_ until OpenFile clears them.
    if (rc != SQLITE_DONE) {
        Report("cannot read the stored settings", db_);
        return false;
    }
    return true;
}

void SettingsStore::LoadRow(const std::string& key, const std::string& kind, sqlite3_stmt* row, int column) {
    // The type is read first because SQLite leaves it undefined once a column has been converted.
    // The value column is declared without a type, so a value keeps the storage class it was bound
    // with.
    const int type = sqlite3_column_type(row, column);
    std::optional<Value> value;
    if (kind == "int") {
        std::optional<int> number;
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 stored = sqlite3_column_int64(row, column);
            // Clamped as a 64-bit integer before narrowing: a stored 3000000000 loads as
            // 2147483647 instead of wrapping to a negative number.
            number = static_cast<int>(std::clamp<sqlite3_int64>(stored, std::numeric_limits<int>::min(),
                                                                 std::numeric_limits<int>::max()));
        } else if (type == SQLITE_FLOAT) {
            number = ClampToInt(sqlite3_column_double(row, column));
        } else if (type == SQLITE_TEXT) {
            // Text goes through the same rounding as a real, so "12.7" loads as 13.
            if (auto parsed = ParseNumber(ColumnText(row, column))) number = ClampToInt(*parsed);
        }
        if (number) value = *number;
    } else if (kind == "float") {
        // SQLite keeps a bound NaN as NULL, so a NULL float row reads as the NaN that was written.
        if (type == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            value = ClampToFloat(sqlite3_column_double(row, column));
        } else if (type == SQLITE_TEXT) {
            if (auto parsed = ParseNumber(ColumnText(row, column))) value = ClampToFloat(*parsed);
        }
    } else if (kind == "string") {
        // Any non-NULL value serves as a string; SQLite renders a stored number as its text.
        if (type != SQLITE_NULL) value = ColumnText(row, column);
    }
    if (value) {
        // The key is not marked dirty, so a rounded or clamped value stays in memory and the row
        // keeps its original content until the key is set.
        values_[key] = std::move(*value);
        return;
    }
    // Kept out of values_ and dirty_, so commits leave the row alone unless the key is set or
    // everything is deleted.
    unreadable_.insert(key);
    std::fprintf(stderr, "StoredSettings: key '%s' of kind '%s' holds no readable value; it is left as stored\n",
                 key.c_str(), kind.c_str());
}

bool SettingsStore::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Report(std::string("failed: ") + sql, db_);
    return false;
}

void SettingsStore::Set(const std::string& key, Value value) {
    // KindOf looks in unreadable_ first, so the key must leave that set or it would still be
    // reported as unreadable. A key is in at most one of unreadable_ and values_.
    unreadable_.erase(key);
    values_[key] = std::move(value);
    // dirty_ holds keys, not values: a key set three times in a frame is written once, with its
    // last value.
    dirty_.insert(key);
}

void SettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

template <class T>
std::optional<T> SettingsStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Matches the exact alternative and converts nothing, so a key set with SetInt gives GetFloat
    // its default.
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

bool SettingsStore::HasKey(const std::string& key) const {
    return values_.contains(key) || unreadable_.contains(key);
}

std::optional<SettingsStore::Kind> SettingsStore::KindOf(const std::string& key) const {
    if (unreadable_.contains(key)) return Kind::Unreadable;
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Indexed by the variant index, so the order must match the alternatives of Value, as in
    // KindName.
    constexpr Kind kKinds[] = {Kind::Int, Kind::Float, Kind::String};
    return kKinds[it->second.index()];
}

std::optional<int> SettingsStore::GetNumberAsInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto i = std::get_if<int>(&it->second)) return *i;
    if (auto f = std::get_if<float>(&it->second)) return ClampToInt(*f);
    // int and float are ruled out above, so std::get finds a string here and cannot throw.
    auto parsed = ParseNumber(std::get<std::string>(it->second));
    return parsed ? ClampToInt(*parsed) : std::nullopt;
}

void SettingsStore::DeleteKey(const std::string& key) {
    unreadable_.erase(key);
    values_.erase(key);
    // A dirty key with no entry in values_ is how WriteChanges recognises a deletion. For a key
    // that was not stored, the DELETE matches no row.
    dirty_.insert(key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    unreadable_.clear();
    // Earlier marks are covered by the full table delete. Keys set after this call become dirty
    // again and are written after that delete, so they survive it.
    dirty_.clear();
    deleteAllPending_ = true;
}

void SettingsStore::Save() { CommitFrame(); }

void SettingsStore::CommitFrame() {
    if (!HasPendingChanges()) return;
    // Without a file the marks are dropped; otherwise dirty_ would keep growing and
    // HasPendingChanges would stay true.
    if (!db_) {
        dirty_.clear();
        deleteAllPending_ = false;
        return;
    }
    // IMMEDIATE takes the write lock at once, so another process's lock shows up here, before any
    // row is written. After the short wait the frame gives up with its marks intact.
    if (!Exec("BEGIN IMMEDIATE")) return;
    // COMMIT can fail too, so the marks are cleared only after it returns success.
    if (WriteChanges() && Exec("COMMIT")) {
        dirty_.clear();
        deleteAllPending_ = false;
        return;
    }
    // Nothing of the frame lands half-way; the pending changes stay queued for the next commit.
    Exec("ROLLBACK");
}

bool SettingsStore::WriteChanges() {
    // The full delete has to precede the upserts, or it would remove the rows written for keys set
    // after DeleteAll.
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
        // A statement that has been stepped refuses new bindings until it is reset. On first use
        // the reset does nothing.
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            // The names are string literals that live as long as the program, so SQLite may use
            // them without copying.
            sqlite3_bind_text(stmt, 2, KindName(it->second.index()), -1, SQLITE_STATIC);
            // A float widens to double exactly, so the value read back narrows to the same float.
            if (auto i = std::get_if<int>(&it->second)) sqlite3_bind_int(stmt, 3, *i);
            else if (auto f = std::get_if<float>(&it->second)) sqlite3_bind_double(stmt, 3, *f);
            else {
                const auto& s = std::get<std::string>(it->second);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        // Neither statement returns rows, so anything but SQLITE_DONE is an error. Returning false
        // makes CommitFrame roll back the keys already written in this pass.
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            Report("cannot write key '" + key + "'", db_);
            return false;
        }
    }
    return true;
}

}  // namespace engine
