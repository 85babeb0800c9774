// The service's SQLite file: opening it, the cached prepared statements and transactions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/backend/Statement.h"

namespace backend {

class Database {
public:
    // Opens (and with `create`, creates) the file. Nullptr with `error` set when SQLite
    // cannot open it.
    static std::unique_ptr<Database> Open(const std::string& path, bool create, std::string& error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A prepared statement for fixed SQL text, made once and reused, reset and unbound.
    Statement& Prepare(std::string_view sql);
    // Runs fixed SQL (schema, pragmas); never built from input.
    void Exec(const char* sql);
    // `PRAGMA quick_check` reports no damage.
    bool QuickCheckPasses();
    int64_t LastInsertRowid() const;
    int Changes() const;
    // Resets every cached statement, so none holds a read open between operations.
    void ResetStatements();

    // Begun at construction (BEGIN IMMEDIATE), rolled back at destruction unless committed.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Database& db_;
        bool done_ = false;
    };

private:
    explicit Database(struct sqlite3* db) : db_(db) {}
    struct sqlite3* db_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
};

}  // namespace backend
