// Writing a settings file from outside the game, as another program would.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace busgame::test {

/// Runs sql on the SQLite file at path through a connection of its own; gives SQLite's error message,
/// or an empty text when it ran.
inline std::string ExecOnFile(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.string().c_str(), &db) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return message;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = rc == SQLITE_OK ? "" : (error ? error : "failed");
    sqlite3_free(error);
    sqlite3_close(db);
    return message;
}

}  // namespace busgame::test
