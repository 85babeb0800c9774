// The service's SQLite file: opening it, the cached prepared statements and transactions.
// Every failure throws DatabaseError with SQLite's code, so callers can tell a damaged file
// from one that cannot be reached just now.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/backend/Statement.h"

namespace backend {

class Database {
public:
    enum class Access { ReadWrite, ReadOnly };
    // Opens an existing file; never creates one.
    static std::unique_ptr<Database> Open(const std::string& path, Access access);
    // Creates a new file readable by the player alone (0600) and opens it; refused when
    // anything is at `path` already.
    static std::unique_ptr<Database> Create(const std::string& path);
    static std::unique_ptr<Database> InMemory();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A prepared statement for fixed SQL text, made once and reused, reset and unbound.
    Statement& Prepare(std::string_view sql);
    // Runs fixed SQL (schema, pragmas); never built from input.
    void Exec(const char* sql);
    // A whole-number pragma's value ("user_version").
    int64_t PragmaInt(const char* name);
    // The first problem `PRAGMA integrity_check` finds, or empty when the file is sound. It
    // reads the whole file.
    std::string IntegrityProblem();
    // Copies every page of this database into `target` (SQLite's online backup).
    void CopyInto(Database& target);
    int64_t LastInsertRowid() const;
    int Changes() const;
    // Resets every cached statement, so none holds a read open between operations.
    void ResetStatements();
    // A transaction is open (SQLite rolls one back by itself after some failures).
    bool InTransaction() const;

    // Begun at construction (BEGIN IMMEDIATE), rolled back at destruction unless committed.
    // Nested in a transaction already open, it is a savepoint: its commit keeps its changes
    // for the enclosing transaction, its rollback undoes its own changes only.
    class Transaction {
    public:
        explicit Transaction(Database& db, bool nested = false);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Database& db_;
        bool nested_;
        bool done_ = false;
    };

private:
    explicit Database(struct sqlite3* db) : db_(db) {}
    static std::unique_ptr<Database> OpenWith(const std::string& path, int flags);
    struct sqlite3* db_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
};

}  // namespace backend
