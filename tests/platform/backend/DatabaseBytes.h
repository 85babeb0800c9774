// Reaching into a service's file as another program, or the disk, would: its bytes, a
// connection of its own, where a table's pages start.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace backendtest {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class Connection {
public:
    explicit Connection(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << error;
        sqlite3_free(error);
    }
    int64_t Int(const std::string& sql) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &q, nullptr);
        const int64_t value = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
        sqlite3_finalize(q);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

// Run on a fresh file, makes it a file as the first version of the schema left it, but for
// its header (which still says the current version): what each later version added is gone.
inline constexpr const char* kBackToTheFirstVersion =
    "DROP INDEX accounts_display_name; "
    "DROP TABLE statistic_client_limits; DROP TABLE ad_placement_limits; DROP TABLE unpaid_games; "
    "DROP TABLE signups; DROP TABLE request_answers; "
    "DROP INDEX player_events_account; DROP INDEX ad_views_rewarded; "
    "UPDATE meta SET value = '1' WHERE key = 'schema_version'";

// The byte offset of the first page of a table or index in a closed file.
inline size_t PageOffset(const std::string& file, const std::string& name) {
    Connection c(file);
    const int64_t page = c.Int("SELECT rootpage FROM sqlite_schema WHERE name = '" + name + "'");
    return static_cast<size_t>((page - 1) * c.Int("PRAGMA page_size"));
}

// Makes the first page of a table or index of a closed file unreadable to SQLite.
inline void BreakPage(const std::string& file, const std::string& name) {
    std::string bytes = ReadBytes(file);
    bytes.replace(PageOffset(file, name), 8, std::string(8, '\xFF'));
    WriteBytes(file, bytes);
}

}  // namespace backendtest
