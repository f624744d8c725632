// Test helper for the runner's scripts: stores a whole number under a key of a storage folder's
// settings file between two runs, as another program would (e.g. the player's cash set low).
// Usage: busgame_store_set SETTINGS_DB KEY VALUE
#include <sqlite3.h>

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SETTINGS_DB KEY VALUE\n", argv[0]);
        return 2;
    }
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(argv[3], &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || argv[3][used] != '\0') {
        std::fprintf(stderr, "%s: %s is no whole number\n", argv[0], argv[3]);
        return 2;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        "INSERT INTO stored_settings(key, kind, value) VALUES(?1, 'int', ?2) "
        "ON CONFLICT(key) DO UPDATE SET kind = 'int', value = excluded.value";
    // The file must exist already: a runner's first start made it.
    const bool done = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
                      sqlite3_bind_text(statement, 1, argv[2], -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                      sqlite3_bind_int64(statement, 2, value) == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
    if (!done) std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], db != nullptr ? sqlite3_errmsg(db) : "cannot open");
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return done ? 0 : 1;
}
