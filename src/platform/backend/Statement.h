// One prepared SQLite statement. Values only ever reach SQL through bound parameters.
// Failures throw DatabaseError, which the service turns into an error report at the edge of
// each operation.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

// A failed SQLite call, with SQLite's extended result code.
struct DatabaseError : std::runtime_error {
    explicit DatabaseError(const std::string& what, int sqliteCode = 1)
        : std::runtime_error(what), code(sqliteCode) {}
    // The file itself is broken (SQLITE_CORRUPT, SQLITE_NOTADB): only a repair helps.
    bool IsDamage() const;
    // The file could not be reached or changed just now (a full disk, a lock, a read-only
    // folder, an I/O error, no memory): a later try may work.
    bool IsTemporary() const;
    int code;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Resets the statement and clears its bindings, ready for a new use.
    Statement& Reset();
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, std::nullopt_t);
    Statement& Bind(int index, const std::optional<int64_t>& value);
    Statement& Bind(int index, const std::optional<std::string>& value);

    // Binds the arguments to parameters 1, 2, ... in order.
    template <class... Args>
    Statement& BindAll(const Args&... args) {
        int index = 0;
        (Bind(++index, args), ...);
        return *this;
    }

    // True while there is a row to read.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace backend
