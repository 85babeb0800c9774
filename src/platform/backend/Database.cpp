/*
 * Wraps one SQLite connection with its statements and transactions. The three ways of opening meet
 * in OpenWith, which sets up error codes and lock waiting for them all. A Transaction issues its
 * SQL on the same connection, so it covers whatever statements run there between its construction
 * and its Commit.
 */
#include "platform/backend/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace backend {

std::unique_ptr<Database> Database::OpenWith(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use one
    // Database at the same time.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that holds the message. The text is copied
        // before the close frees it.
        const std::string text = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw DatabaseError("cannot open " + path + ": " + text, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    // A lock held by another connection is waited for up to 2000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(db, 2000);
    return std::unique_ptr<Database>(new Database(db));
}

std::unique_ptr<Database> Database::Open(const std::string& path, Access access) {
    return OpenWith(path, access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

std::unique_ptr<Database> Database::Create(const std::string& path) {
    // The database holds every account's data: it is readable by the player alone. SQLite
    // gives its -wal and -shm files the database's own permissions.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Saved at once, since building the message may change errno.
        const int why = errno;
        throw DatabaseError("cannot create " + path + ": " + std::strerror(why),
                            why == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN);
    }
    ::close(fd);
    // The file is still empty, which SQLite takes as a new database, so no create flag is needed.
    return OpenWith(path, SQLITE_OPEN_READWRITE);
}

std::unique_ptr<Database> Database::InMemory() {
    return OpenWith(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
}

Database::~Database() {
    statements_.clear();  // finalize before closing
    sqlite3_close(db_);
}

// The same SQL text gives the same Statement, so preparing it again cuts short a read still going
// on through an earlier reference.
Statement& Database::Prepare(std::string_view sql) {
    auto it = statements_.find(std::string(sql));
    if (it == statements_.end())
        it = statements_.emplace(std::string(sql), std::make_unique<Statement>(db_, sql)).first;
    return it->second->Reset();
}

void Database::Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw DatabaseError(text, sqlite3_extended_errcode(db_));
    }
}

int64_t Database::PragmaInt(const char* name) {
    Statement q(db_, std::string("PRAGMA ") + name);
    return q.Step() ? q.Int(0) : 0;
}

std::string Database::IntegrityProblem() {
    Statement check(db_, "PRAGMA integrity_check(1)");
    std::string first = check.Step() ? check.Text(0) : "the check gave no answer";
    if (first == "ok") return {};
    // One line: "*** in database main ***\nPage 4: ..." becomes "Page 4: ...".
    if (const size_t header = first.find("***\n"); header != std::string::npos) first.erase(0, header + 4);
    std::replace(first.begin(), first.end(), '\n', ' ');
    return first;
}

void Database::CopyInto(Database& target) {
    sqlite3_backup* backup = sqlite3_backup_init(target.db_, "main", db_, "main");
    if (!backup) throw DatabaseError(std::string("backup: ") + sqlite3_errmsg(target.db_),
                                     sqlite3_extended_errcode(target.db_));
    // -1 copies all pages in one step. The finish must follow even a failed step, as it frees the
    // backup.
    const int step = sqlite3_backup_step(backup, -1);
    const int rc = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || rc != SQLITE_OK)
        throw DatabaseError(std::string("backup: ") + sqlite3_errstr(step != SQLITE_DONE ? step : rc),
                            step != SQLITE_DONE ? step : rc);
}

void Database::ResetStatements() {
    for (auto& [sql, statement] : statements_) statement->Reset();
}

bool Database::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

int64_t Database::LastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }
int Database::Changes() const { return sqlite3_changes(db_); }

Database::Transaction::Transaction(Database& db, bool nested) : db_(db), nested_(nested) {
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
    // through the changes.
    db_.Exec(nested_ ? "SAVEPOINT change" : "BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
    if (done_) return;
    try {
        // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE removes it.
        db_.Exec(nested_ ? "ROLLBACK TO change; RELEASE change" : "ROLLBACK");
    } catch (const DatabaseError&) {
        // Nothing more to undo: SQLite already rolled back after the failure.
    }
}

void Database::Transaction::Commit() {
    db_.Exec(nested_ ? "RELEASE change" : "COMMIT");
    // Set only after the SQL worked: when the commit throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace backend
