/*
 * Wraps one SQLite connection with a cache of prepared statements and a scoped transaction.
 * Statements handed out by Prepare belong to the Database and end with it.
 */
#include "platform/backend/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace backend {

std::unique_ptr<Database> Database::Open(const std::string& path, bool create, std::string& error) {
    if (create) {
        // The database holds every account's data: it is readable by the player alone. SQLite
        // gives its -wal and -shm files the database's own permissions.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = std::string("cannot create ") + path + ": " + std::strerror(errno);
            return nullptr;
        }
        ::close(fd);
    }
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's locking of the connection, so two threads must not use it at
    // once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even on failure, so the message is read before closing
        // it.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    return std::unique_ptr<Database>(new Database(db));
}

Database::~Database() {
    statements_.clear();  // finalize before closing
    sqlite3_close(db_);
}

// The same text returns the same object, so preparing it again ends a read still in progress on
// it. References survive growth of the map, which holds pointers.
Statement& Database::Prepare(std::string_view sql) {
    auto it = statements_.find(std::string(sql));
    if (it == statements_.end())
        it = statements_.emplace(std::string(sql), std::make_unique<Statement>(db_, sql)).first;
    return it->second->Reset();
}

void Database::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

bool Database::QuickCheckPasses() {
    try {
        // Not cached, so the check is finalized on return.
        Statement check(db_, "PRAGMA quick_check");
        return check.Step() && check.Text(0) == "ok";
    } catch (const DatabaseError&) {
        return false;
    }
}

void Database::ResetStatements() {
    for (auto& [sql, statement] : statements_) statement->Reset();
}

int64_t Database::LastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }
int Database::Changes() const { return sqlite3_changes(db_); }

// Takes the write lock at once. SQLite does not nest BEGIN, so a second Transaction on this
// connection throws.
Database::Transaction::Transaction(Database& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

Database::Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.Exec("ROLLBACK");
    } catch (const DatabaseError&) {
        // Nothing more to undo: SQLite already rolled back after the failure.
    }
}

void Database::Transaction::Commit() {
    // If COMMIT throws, done_ stays false and the destructor rolls back.
    db_.Exec("COMMIT");
    done_ = true;
}

}  // namespace backend
