// The stored-settings store on any rows and any calls. Part one writes rows of any SQLite type into a
// fresh file and opens it: every key of a known kind is there, a value of a kind other than the one
// asked for gives the default, and what was loaded saves and loads back unchanged. Part two makes any
// sequence of calls against a plain map; after each commit a second store opened on the same file
// reads exactly what the map holds. Files live in a temporary folder, removed after each input.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "FuzzCheck.hpp"
#include "engine/storage/SettingsStore.hpp"

namespace {

using busgame::fuzz::Check;
using busgame::fuzz::Printable;
using engine::SettingsStore;
using Value = std::variant<int, float, std::string>;

/// A folder of its own under the temporary folder, emptied and removed at the end.
class Scratch {
public:
    Scratch() {
        path_ = std::filesystem::temp_directory_path() / ("busgame-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path file() const { return path_ / SettingsStore::FileName; }

private:
    std::filesystem::path path_;
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What the store gives for key, read as each kind with defaults it could not hold by mistake.
void CheckHolds(const SettingsStore& store, const std::string& key, const Value* expected, const char* when) {
    const std::string what = std::string(when) + ": key \"" + Printable(key) + "\"";
    constexpr int kIntDefault = -123456789;
    const float floatDefault = -0.0f;  // no stored float reads back as negative zero by accident
    const std::string textDefault = "\x01no such text";
    Check(store.HasKey(key) == (expected != nullptr), "HasKey tells whether the key holds a value", what);
    const int* i = expected ? std::get_if<int>(expected) : nullptr;
    const float* f = expected ? std::get_if<float>(expected) : nullptr;
    const std::string* s = expected ? std::get_if<std::string>(expected) : nullptr;
    Check(store.GetInt(key, kIntDefault) == (i ? *i : kIntDefault), "an int reads back as written", what);
    const float gotFloat = store.GetFloat(key, floatDefault);
    Check(SameBits(gotFloat, f ? *f : floatDefault) || (f && std::isnan(*f) && std::isnan(gotFloat)),
          "a float reads back as written", what + " got " + std::to_string(gotFloat));
    Check(store.GetString(key, textDefault) == (s ? *s : textDefault), "a text reads back as written",
          what + " got \"" + Printable(store.GetString(key, textDefault)) + "\"");
}

// A key the store keeps but cannot read: it exists, and every read gives the caller's default.
void CheckUnreadable(const SettingsStore& store, const std::string& key, const char* when) {
    const std::string what = std::string(when) + ": key \"" + Printable(key) + "\"";
    Check(store.HasKey(key) && store.KindOf(key) == SettingsStore::Kind::Unreadable, "an unreadable row stays a key", what);
    Check(store.GetInt(key, 7) == 7 && SameBits(store.GetFloat(key, -0.0f), -0.0f) && store.GetString(key, "\x01") == "\x01",
          "an unreadable row reads as the default", what);
}

void CheckStore(const SettingsStore& store, const std::map<std::string, Value>& model, const char* when) {
    for (const auto& [key, value] : model) CheckHolds(store, key, &value, when);
}

void Exec(sqlite3* db, const char* sql) {
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, "the fixture's SQL runs", sql);
}

// One column value of any SQLite storage class.
void BindAny(FuzzedDataProvider& in, sqlite3_stmt* stmt, int column) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: sqlite3_bind_int64(stmt, column, in.ConsumeIntegral<std::int64_t>()); break;
        case 1: sqlite3_bind_double(stmt, column, busgame::fuzz::AnyDouble(in)); break;
        case 2: sqlite3_bind_null(stmt, column); break;
        case 3: {
            const std::string blob = in.ConsumeRandomLengthString(12);
            sqlite3_bind_blob(stmt, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const std::string text = in.ConsumeRandomLengthString(12);
            sqlite3_bind_text(stmt, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
}

// Rows of any content, as a damaged or edited file may hold them.
void StoredRows(FuzzedDataProvider& in, const Scratch& scratch) {
    sqlite3* db = nullptr;
    Check(sqlite3_open(scratch.file().c_str(), &db) == SQLITE_OK, "the fixture's file opens");
    Exec(db, "CREATE TABLE stored_settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO stored_settings VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    static const char* const kKinds[] = {"int", "float", "string"};
    const int rows = in.ConsumeIntegralInRange(0, 8);
    for (int r = 0; r < rows; ++r) {
        sqlite3_reset(insert);
        const std::string key = in.ConsumeRandomLengthString(10);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (in.ConsumeBool()) sqlite3_bind_text(insert, 2, kKinds[in.ConsumeIntegralInRange(0, 2)], -1, SQLITE_STATIC);
        else BindAny(in, insert, 2);
        BindAny(in, insert, 3);
        sqlite3_step(insert);  // a NULL kind is refused by the table, as it would be for the store
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);

    std::map<std::string, Value> loaded;
    std::set<std::string> unreadable;
    {
        auto store = SettingsStore::OpenFile(scratch.file());
        Check(store->IsPersistent(), "a file of well-formed rows opens");
        // Reading back: each value the store gives under the kind it holds, written again as that kind.
        sqlite3* check = nullptr;
        sqlite3_open(scratch.file().c_str(), &check);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(check, "SELECT key FROM stored_settings", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            const auto kind = store->KindOf(key);
            Check(kind.has_value(), "every stored row is a key of the store", Printable(key));
            switch (*kind) {
                case SettingsStore::Kind::Int: loaded[key] = store->GetInt(key, 0); break;
                case SettingsStore::Kind::Float: loaded[key] = store->GetFloat(key, 0.0f); break;
                case SettingsStore::Kind::String: loaded[key] = store->GetString(key, ""); break;
                case SettingsStore::Kind::Unreadable: unreadable.insert(key); break;
            }
        }
        sqlite3_finalize(select);
        sqlite3_close(check);
        CheckStore(*store, loaded, "a stored row");
        for (const auto& key : unreadable) CheckUnreadable(*store, key, "a stored row");
        for (const auto& [key, value] : loaded) {
            if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
            else if (const float* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
            else store->SetString(key, std::get<std::string>(value));
        }
    }
    auto reopened = SettingsStore::OpenFile(scratch.file());
    CheckStore(*reopened, loaded, "a stored row saved again");
    // What could not be read stays in the file as it was, still unreadable, beside what was saved.
    for (const auto& key : unreadable) CheckUnreadable(*reopened, key, "an unreadable row after a save");
}

// Calls of every kind, committed at random points, against a plain map.
void Calls(FuzzedDataProvider& in, const Scratch& scratch) {
    std::map<std::string, Value> model;
    auto store = SettingsStore::OpenFile(scratch.file());
    Check(store->IsPersistent(), "a new file opens");
    std::string keys[4];
    for (auto& key : keys) key = in.ConsumeRandomLengthString(8);
    while (in.remaining_bytes() > 0) {
        const std::string& key = keys[in.ConsumeIntegralInRange(0, 3)];
        switch (in.ConsumeIntegralInRange(0, 6)) {
            case 0: { int v = in.ConsumeIntegral<int>(); store->SetInt(key, v); model[key] = v; break; }
            case 1: { float v = busgame::fuzz::AnyFloat(in); store->SetFloat(key, v); model[key] = v; break; }
            case 2: {
                std::string v = in.ConsumeRandomLengthString(16);
                store->SetString(key, v);
                model[key] = v;
                break;
            }
            case 3: store->DeleteKey(key); model.erase(key); break;
            case 4: store->DeleteAll(); model.clear(); break;
            default: {
                store->CommitFrame();
                Check(!store->HasPendingChanges(), "a commit writes every change");
                auto other = SettingsStore::OpenFile(scratch.file());
                CheckStore(*other, model, "after a commit");
                for (const auto& key2 : keys)
                    if (!model.contains(key2)) CheckHolds(*other, key2, nullptr, "after a commit");
                break;
            }
        }
        CheckStore(*store, model, "in memory");
    }
    store.reset();  // the destructor commits what is pending
    auto reopened = SettingsStore::OpenFile(scratch.file());
    CheckStore(*reopened, model, "after closing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Scratch scratch;
    if (in.ConsumeBool()) StoredRows(in, scratch);
    else Calls(in, scratch);
    return 0;
}
