// A key to int, float or text store, cached in memory and written to an SQLite file once a frame.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One store of stored settings. Values live in memory; the changes made since the last commit reach the
/// file (table stored_settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value), kind 'int', 'float' or
/// 'string') in one transaction at CommitFrame or Save, so a crash loses at most the current frame.
/// A key holds one kind at a time: setting it with another kind replaces the old value, and reading it
/// as a kind it does not hold gives the caller's default.
///
/// A row whose value does not fit its kind is read leniently: an int row takes a real or a numeric text
/// rounded and clamped to the int range (never wrapped), a float row a numeric text, clamped to the float
/// range, and a NULL float row the NaN that SQLite stored as NULL. A row that still cannot be read (NULL,
/// a text that is no number, an infinite int, an unknown kind) is kept as an unreadable key: it exists, every Get gives the default, and it stays in the file
/// as it is until it is set or deleted.
class SettingsStore {
public:
    /// File name of the store inside the storage folder.
    static constexpr const char* FileName = "settings.db";
    /// How long opening waits for another process's lock on the file to go.
    static constexpr std::chrono::milliseconds DefaultOpenLockWait{5000};

    /// What a key holds.
    enum class Kind { Int, Float, String, Unreadable };

    /// Opens (creating when missing) the database file at path, creating its folder when needed, and
    /// loads every stored value, waiting up to lockWait for a lock held by another process. When the
    /// file cannot be opened, read or written, the failure is written to stderr, OpenFailure() says
    /// why and the store keeps its values in memory only (IsPersistent() is false).
    static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& path,
                                                   std::chrono::milliseconds lockWait = DefaultOpenLockWait);
    /// OpenFile(folder / FileName).
    static std::unique_ptr<SettingsStore> OpenInFolder(const std::filesystem::path& folder,
                                                       std::chrono::milliseconds lockWait = DefaultOpenLockWait);
    /// A store without a file, for tests.
    static std::unique_ptr<SettingsStore> InMemory();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    /// Commits what is still pending, then closes the file.
    ~SettingsStore();

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    /// What key holds, or none when it is absent.
    std::optional<Kind> KindOf(const std::string& key) const;
    /// The value of key as an int when it holds a number of any kind: an int as it is, a float or a
    /// numeric text rounded and clamped to the int range. None when absent, unreadable, a text that is
    /// no number, or not finite.
    std::optional<int> GetNumberAsInt(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Writes the changes made since the last commit in one transaction. A failed transaction is rolled
    /// back, reported on stderr and retried at the next commit. Does nothing for a store without a file.
    void CommitFrame();
    /// Flushes now; the same as CommitFrame.
    void Save();

    /// True when the store is backed by a file.
    bool IsPersistent() const { return db_ != nullptr; }
    /// Why the file could not be opened, as a player can act on it ("... is not a database", "... is
    /// locked by another process", "the folder ... cannot be written"); empty for an open file or a
    /// store without one.
    const std::string& OpenFailure() const { return openFailure_; }
    /// True when changes are waiting for the next commit.
    bool HasPendingChanges() const { return deleteAllPending_ || !dirty_.empty(); }

private:
    using Value = std::variant<int, float, std::string>;

    SettingsStore() = default;
    bool Open(const std::filesystem::path& path, std::chrono::milliseconds lockWait);
    /// Sets openFailure_ from the last SQLite error on path and returns false.
    bool Fail(const std::filesystem::path& path);
    bool LoadAll();
    void LoadRow(const std::string& key, const std::string& kind, sqlite3_stmt* row, int column);
    bool WriteChanges();
    bool Exec(const char* sql);
    void Set(const std::string& key, Value value);
    template <class T>
    std::optional<T> Get(const std::string& key) const;

    sqlite3* db_ = nullptr;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;
    std::set<std::string> unreadable_;  // stored, but no value of its kind could be read
    bool deleteAllPending_ = false;
    std::string openFailure_;
};

}  // namespace engine
