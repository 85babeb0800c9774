// Opening the embedded service's live file, and what becomes of it when it is damaged.
//
// The checks at opening cost the same at any size: SQLite's header and the schema table
// (see CheckSchema). The whole file is checked only before the daily copy is taken.
// Only damage (SQLite's CORRUPT or NOTADB, tables that are not the service's, a failed
// integrity check) replaces the live file: it is moved aside, and the last good copy is put
// in its place, or a freshly seeded file when there is no copy. Any other fault (a full
// disk, a lock another program holds, a read-only folder) changes no file and is reported,
// so that a later try opens the same data. A new live file or copy is written whole under a
// temporary name first, then renamed into place.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/Database.h"
#include "platform/backend/ServiceFiles.h"

namespace backend {

struct OpenedDatabase {
    std::unique_ptr<Database> db;
    bool seeded = false;
    // What a replacement (at this opening, or at the close before it) did: where the damaged
    // file was kept, and the day (yyyymmdd) of the copy that was put in its place.
    std::optional<std::string> damagedMovedTo;
    std::optional<int> restoredCopyDay;
};

class DatabaseFile {
public:
    DatabaseFile(const std::string& dataDir, std::string seedDir);
    const std::string& path() const { return files_.live(); }

    // The game's opening: the live file when it passes the checks; a replacement when it is
    // damaged or missing. Nullopt with `error` when neither can be had, nothing changed.
    std::optional<OpenedDatabase> Open(int64_t now, std::string& error);
    // The live file was found damaged in use (`why`): moved aside and replaced.
    std::optional<OpenedDatabase> Replace(const std::string& why, int64_t now, std::string& error);
    // The maker's opening: an existing file that passes the checks; nothing is created,
    // repaired or stamped.
    std::unique_ptr<Database> OpenExisting(Database::Access access, std::string& error);

    enum class CopyOutcome { Taken, NotDue, Damaged, Failed };
    // When the last good copy is of an earlier day (UTC, by `now`), checks the whole live
    // file and copies it. `why` says what failed. Damaged: the live file must not be used.
    CopyOutcome KeepDailyCopy(Database& live, int64_t now, std::string& why);
    // Replaces a live file found damaged at a close (`why`); the next opening tells what
    // became of it (OpenedDatabase), as an opening that replaced it would. False with `error`.
    bool ReplaceAtClose(const std::string& why, int64_t now, std::string& error);

private:
    struct Replacement {
        std::string temp;
        std::optional<int> copyDay;  // none: seeded
    };
    // Open and Replace, with the folder's change lock held.
    std::optional<OpenedDatabase> ReplaceLocked(const std::string& why, int64_t now, std::string& error);
    std::optional<Replacement> PrepareReplacement(int64_t now, const std::string& damage, std::string& error);
    void RestoreCopy(const ServiceFiles::Copy& copy, const std::string& temp);
    bool Seed(const std::string& temp, int64_t now, std::string& error);
    // The live file as a rename left it, checked; nullopt with `error`.
    std::unique_ptr<Database> OpenPlaced(std::string& error);

    ServiceFiles files_;
    std::string seedDir_;
};

}  // namespace backend
