/*
 * Opens the service's database file, and puts another in its place when it is missing or damaged.
 * Each opening ends in a Verdict: Sound is used, Unavailable is reported with the file left where
 * it is, and Damaged leads to replacement. A replacement is built under a temporary name from the
 * last copy, or from the seed files when there is no usable copy, and only then put in place. Open
 * and Replace hold the change lock throughout. KeepDailyCopy supplies the copies that later
 * replacements start from.
 */
#include "platform/backend/DatabaseFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/backend/Schema.h"
#include "platform/backend/SeedData.h"
#include "platform/engine/Log.h"

namespace backend {

namespace fs = std::filesystem;

namespace {

// The outcome of examining a file. The difference between Damaged and Unavailable matters most:
// the first lets Open replace the file, the second must leave it alone because its data may still
// be good.
struct Verdict {
    enum class Kind { Sound, Damaged, Unavailable };
    Kind kind = Kind::Sound;
    std::string why;
};

// The checks' own SQL is fixed: when SQLite refuses it with a plain error ("unsupported file
// format"), the file is not one it can read, as with CORRUPT.
Verdict FromError(const DatabaseError& e) {
    // The low byte of an extended code is its primary code: 257 (SQLITE_ERROR_MISSING_COLLSEQ) &
    // 0xFF is 1, SQLITE_ERROR.
    const bool damage = e.IsDamage() || (e.code & 0xFF) == SQLITE_ERROR;
    return {damage ? Verdict::Kind::Damaged : Verdict::Kind::Unavailable, e.what()};
}

// WAL mode is stored in the file and lasts, while synchronous belongs to the connection and has to
// be set at each opening. With WAL, NORMAL may lose the last commits in a power cut but keeps the
// file consistent.
void Configure(Database& db) {
    db.Exec("PRAGMA journal_mode = WAL");
    db.Exec("PRAGMA synchronous = NORMAL");
}

// A file of an earlier version gains what the later ones brought, with the rows their new
// tables take from the seed files, in one transaction: it is used upgraded, or not at all.
Verdict Upgrade(Database& db, const SchemaCheck& schema, const std::string& seedDir) {
    std::string error;
    // Loaded before the transaction starts, so missing seed files leave the database at its old
    // version and the upgrade can be tried again later.
    const std::optional<SeedData> seed = SeedData::Load(seedDir, error);
    if (!seed) return {Verdict::Kind::Unavailable, "its upgrade needs the seed files: " + error};
    Database::Transaction tx(db);
    UpgradeSchema(db, schema.version);
    seed->AddMissingRules(db);
    db.ResetStatements();
    tx.Commit();
    engine::Log::Info("backend: the database was brought from schema " + std::to_string(schema.version) +
                      " to schema " + kSchemaVersion);
    return {};
}

// The checks at opening: the header and the schema table, whatever the file's size. A file
// of an earlier version is upgraded.
Verdict Check(Database& db, const std::string& seedDir) {
    try {
        // The schema is examined before Configure, because switching to WAL writes to the file,
        // and one that is foreign or from a newer version should not be changed.
        const SchemaCheck schema = CheckSchema(db);
        if (schema.kind == SchemaCheck::Kind::Foreign) return {Verdict::Kind::Damaged, schema.why};
        // Not damage: a newer version's file holds good data, so it is refused and never replaced.
        if (schema.kind == SchemaCheck::Kind::Newer) return {Verdict::Kind::Unavailable, schema.why};
        Configure(db);
        if (schema.kind != SchemaCheck::Kind::Current) return Upgrade(db, schema, seedDir);
        return {};
    } catch (const DatabaseError& e) {
        return FromError(e);
    }
}

// A file system failure as SQLite would report it: a full disk, or an I/O error.
[[noreturn]] void ThrowFileError(const std::string& what, const std::error_code& ec) {
    throw DatabaseError(what + ": " + ec.message(), ec.value() == ENOSPC ? SQLITE_FULL : SQLITE_IOERR);
}

// Call it straight after the failure, before anything else can overwrite errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

// A file replaced at a close is told of at the next opening: until then the replacement's
// meta table keeps what happened.
constexpr const char* kNoteMovedTo = "replaced_damaged_file";
constexpr const char* kNoteCopyDay = "replaced_from_copy";

// Stores the moved file's path and the copy's day, each only when set. The upsert overwrites a
// note of the same key that is still unread.
void WriteNote(const OpenedDatabase& opened) {
    Database& db = *opened.db;
    Database::Transaction tx(db);
    auto put = [&db](const char* key, const std::string& value) {
        db.Prepare("INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
            .BindAll(key, value)
            .Run();
    };
    if (opened.damagedMovedTo) put(kNoteMovedTo, *opened.damagedMovedTo);
    if (opened.restoredCopyDay) put(kNoteCopyDay, std::to_string(*opened.restoredCopyDay));
    db.ResetStatements();
    tx.Commit();
}

// Moves a note left by WriteNote into `opened` and deletes it, so that it is told once. Without a
// note it returns before starting a transaction, and an ordinary opening writes nothing here.
void TakeNote(Database& db, OpenedDatabase& opened) {
    Statement& q = db.Prepare("SELECT key, value FROM meta WHERE key IN (?, ?)").BindAll(kNoteMovedTo, kNoteCopyDay);
    while (q.Step()) {
        if (q.Text(0) == kNoteMovedTo) opened.damagedMovedTo = q.Text(1);
        else opened.restoredCopyDay = std::atoi(q.Text(1).c_str());
    }
    q.Reset();
    if (!opened.damagedMovedTo && !opened.restoredCopyDay) return;
    try {
        Database::Transaction tx(db);
        db.Prepare("DELETE FROM meta WHERE key IN (?, ?)").BindAll(kNoteMovedTo, kNoteCopyDay).Run();
        db.ResetStatements();
        tx.Commit();
    } catch (const DatabaseError& e) {
        if (e.IsDamage()) throw;  // a busy or full file: the player hears of it once more next time
    }
}

}  // namespace

DatabaseFile::DatabaseFile(const std::string& dataDir, std::string seedDir)
    : files_(dataDir), seedDir_(std::move(seedDir)) {}

// The lock is held until return, so the check that the file exists, the examination and any
// replacement form one step towards other programs that take the same lock.
std::optional<OpenedDatabase> DatabaseFile::Open(int64_t now, std::string& error) {
    const std::optional<ServiceFiles::ChangeLock> lock = files_.LockChanges(error);
    if (!lock) return std::nullopt;
    if (const int n = files_.RemoveLeftovers(); n > 0)
        engine::Log::Info("removed " + std::to_string(n) + " unfinished backend file" + (n == 1 ? "" : "s") +
                          " beside " + path());
    // An empty reason means the file is missing rather than damaged; ReplaceLocked and
    // PrepareReplacement word their messages by it.
    if (!files_.LiveExists()) return ReplaceLocked({}, now, error);
    Verdict verdict;
    OpenedDatabase opened;
    try {
        opened.db = Database::Open(path(), Database::Access::ReadWrite);
        verdict = Check(*opened.db, seedDir_);
        if (verdict.kind == Verdict::Kind::Sound) TakeNote(*opened.db, opened);
    } catch (const DatabaseError& e) {
        verdict = FromError(e);
    }
    if (verdict.kind == Verdict::Kind::Sound) return opened;
    // Closed before ReplaceLocked moves the file aside, so that no connection of this object still
    // has the damaged file open.
    opened.db.reset();
    if (verdict.kind == Verdict::Kind::Unavailable) {
        error = "the backend database " + path() + " cannot be opened now: " + verdict.why;
        return std::nullopt;
    }
    return ReplaceLocked(verdict.why, now, error);
}

std::optional<OpenedDatabase> DatabaseFile::Replace(const std::string& why, int64_t now, std::string& error) {
    const std::optional<ServiceFiles::ChangeLock> lock = files_.LockChanges(error);
    if (!lock) return std::nullopt;
    return ReplaceLocked(why, now, error);
}

// The caller must hold the change lock; Open already does, which is why it comes here and not
// through Replace. The order is prepare, move aside, publish, open: a failure to prepare leaves
// the old file where it was.
std::optional<OpenedDatabase> DatabaseFile::ReplaceLocked(const std::string& why, int64_t now, std::string& error) {
    if (!why.empty()) engine::Log::Error("the backend database " + path() + " is damaged: " + why);
    // The replacement is whole on the disk before the damaged file is touched.
    const std::optional<Replacement> replacement = PrepareReplacement(now, why, error);
    if (!replacement) return std::nullopt;
    OpenedDatabase opened;
    opened.seeded = !replacement->copyDay;
    opened.restoredCopyDay = replacement->copyDay;
    const std::string outcome = replacement->copyDay
                                    ? "the copy of " + ServiceFiles::DayText(*replacement->copyDay) + " is restored"
                                    : "a fresh one is seeded";
    if (files_.LiveExists()) {
        std::string moveError;
        opened.damagedMovedTo = files_.MoveAside(now, moveError);
        if (!opened.damagedMovedTo) {
            // The damaged file still occupies the live path, so the replacement cannot be used and
            // is dropped.
            ServiceFiles::RemoveTemp(replacement->temp);
            error = "the backend database " + path() + " is damaged and cannot be moved aside: " + moveError;
            return std::nullopt;
        }
        engine::Log::Error("the backend database " + path() + " was damaged; it was moved to " +
                           *opened.damagedMovedTo + " and " + outcome);
    } else if (replacement->copyDay) {
        engine::Log::Warning("the backend database " + path() + " is missing; " + outcome);
    }
    if (!files_.PublishLive(replacement->temp, error)) {
        if (!error.empty()) return std::nullopt;
        // Another program put its file in place first: the data is that one.
        opened = {};
    }
    // Opened by path, so it works the same for the replacement and for a file another program
    // placed there first.
    opened.db = OpenPlaced(error);
    if (!opened.db) return std::nullopt;
    return opened;
}

// Tries the last copy first and falls back to the seed files only when there is none or it is
// damaged. A copy that merely cannot be read now ends the attempt, since seeding would set aside
// player data that may still be restored.
std::optional<DatabaseFile::Replacement> DatabaseFile::PrepareReplacement(int64_t now, const std::string& damage,
                                                                          std::string& error) {
    const std::string temp = files_.NewTempPath();
    if (const std::optional<ServiceFiles::Copy> copy = files_.LastCopy()) {
        try {
            RestoreCopy(*copy, temp);
            return Replacement{temp, copy->day};
        } catch (const DatabaseError& e) {
            // Must go before Seed runs with the same path: Database::Create refuses a path where a
            // file already exists.
            ServiceFiles::RemoveTemp(temp);
            if (!e.IsDamage()) {
                error = "the backend database " + path() + (damage.empty() ? " is missing" : " is damaged") +
                        " and its copy " + copy->path + " cannot be restored now: " + e.what();
                return std::nullopt;
            }
            engine::Log::Error("the copy " + copy->path + " is damaged too: " + e.what());
        }
    }
    if (!Seed(temp, now, error)) return std::nullopt;
    return Replacement{temp, std::nullopt};
}

void DatabaseFile::RestoreCopy(const ServiceFiles::Copy& copy, const std::string& temp) {
    std::error_code ec;
    fs::copy_file(copy.path, temp, ec);
    if (ec) ThrowFileError("cannot copy " + copy.path, ec);
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, ec);
    if (!ServiceFiles::SyncFile(temp)) ThrowFileError("cannot write " + temp, LastError());
    // The copy was sound when it was taken; the disk may have damaged it since.
    auto db = Database::Open(temp, Database::Access::ReadWrite);
    // An older schema is accepted here; OpenPlaced upgrades it once the file is in place.
    const SchemaCheck schema = CheckSchema(*db);
    if (schema.kind == SchemaCheck::Kind::Foreign || schema.kind == SchemaCheck::Kind::Newer)
        throw DatabaseError(schema.why, SQLITE_CORRUPT);
    // Unlike the quick checks at opening, this reads the whole file. The problem is thrown as
    // SQLITE_CORRUPT so that PrepareReplacement sees damage and goes on to seed.
    if (const std::string problem = db->IntegrityProblem(); !problem.empty())
        throw DatabaseError(problem, SQLITE_CORRUPT);
}

// Writes a new database at `temp` in one transaction. Loading the seed files comes first, so when
// that fails there is no temporary file to remove.
bool DatabaseFile::Seed(const std::string& temp, int64_t now, std::string& error) {
    const std::optional<SeedData> seed = SeedData::Load(seedDir_, error);
    if (!seed) return false;
    try {
        auto db = Database::Create(temp);
        // Declared after `db`, so it is destroyed first: on a failure the rollback runs on an open
        // connection, and the file is closed by the time the catch block removes it.
        Database::Transaction tx(*db);
        CreateSchema(*db);
        seed->WriteTo(*db);
        db->Prepare("INSERT INTO meta(key, value) VALUES('seeded_ms', ?)").BindAll(std::to_string(now)).Run();
        db->ResetStatements();
        tx.Commit();
    } catch (const DatabaseError& e) {
        ServiceFiles::RemoveTemp(temp);
        error = "cannot seed the backend database " + path() + ": " + e.what();
        return false;
    }
    if (!ServiceFiles::SyncFile(temp)) {
        // The message is built before RemoveTemp, which may change errno.
        error = "cannot seed the backend database " + path() + ": " + std::strerror(errno);
        ServiceFiles::RemoveTemp(temp);
        return false;
    }
    return true;
}

// Opens the file now at the live path with the same checks and upgrade as Open. Anything but Sound
// becomes an error, even damage, so a bad replacement does not start another round of replacing.
std::unique_ptr<Database> DatabaseFile::OpenPlaced(std::string& error) {
    Verdict verdict;
    std::unique_ptr<Database> db;
    try {
        db = Database::Open(path(), Database::Access::ReadWrite);
        verdict = Check(*db, seedDir_);
    } catch (const DatabaseError& e) {
        verdict = FromError(e);
    }
    if (verdict.kind == Verdict::Kind::Sound) return db;
    error = "the new backend database " + path() + " cannot be opened: " + verdict.why;
    return nullptr;
}

// Opens the live file without taking the change lock and without creating or replacing anything;
// damage is only reported. Read-write access upgrades an older file, read-only access returns it
// unchanged.
std::unique_ptr<Database> DatabaseFile::OpenExisting(Database::Access access, std::string& error) {
    if (!files_.LiveExists()) {
        error = "there is no backend database " + path();
        return nullptr;
    }
    try {
        auto db = Database::Open(path(), access);
        const SchemaCheck schema = CheckSchema(*db);
        if (schema.kind == SchemaCheck::Kind::Foreign) {
            error = "the backend database " + path() + " is damaged: " + schema.why;
            return nullptr;
        }
        if (schema.kind == SchemaCheck::Kind::Newer) {
            error = "the backend database " + path() + " cannot be used: " + schema.why;
            return nullptr;
        }
        if (access == Database::Access::ReadOnly) return db;  // an older file shows as it is
        db->Exec("PRAGMA synchronous = NORMAL");
        if (schema.kind != SchemaCheck::Kind::Current) {
            const Verdict upgraded = Upgrade(*db, schema, seedDir_);
            if (upgraded.kind != Verdict::Kind::Sound) {
                error = "the backend database " + path() + " cannot be upgraded: " + upgraded.why;
                return nullptr;
            }
        }
        return db;
    } catch (const DatabaseError& e) {
        error = "the backend database " + path() + (e.IsDamage() ? " is damaged: " : " cannot be opened: ") + e.what();
        return nullptr;
    }
}

// Replaces the file when no opening follows to tell the player, so the news is written into the
// replacement for TakeNote to find. Failing to write it is only logged, because the replacement is
// already in place.
bool DatabaseFile::ReplaceAtClose(const std::string& why, int64_t now, std::string& error) {
    const std::optional<OpenedDatabase> opened = Replace(why, now, error);
    if (!opened) return false;
    try {
        WriteNote(*opened);
    } catch (const DatabaseError& e) {
        engine::Log::Warning("the next start cannot tell the player that " + path() + " was replaced: " + e.what());
    }
    return true;
}

DatabaseFile::CopyOutcome DatabaseFile::KeepDailyCopy(Database& live, int64_t now, std::string& why) {
    const std::optional<ServiceFiles::Copy> last = files_.LastCopy();
    // At most one copy a day: when the last one carries today's day number, the integrity check,
    // which reads the whole file, is skipped too.
    if (last && last->day == ServiceFiles::DayOf(now)) return CopyOutcome::NotDue;
    const std::string temp = files_.NewTempPath();
    CopyOutcome outcome = CopyOutcome::Failed;
    try {
        // Checked before copying, so a damaged database does not become the copy a later repair
        // relies on. No temporary file exists yet, so this return has nothing to remove.
        if (std::string problem = live.IntegrityProblem(); !problem.empty()) {
            why = std::move(problem);
            return CopyOutcome::Damaged;
        }
        // The database made by Create is a temporary object that lasts until the end of this
        // statement, so the copy is closed before it is synced and published.
        live.CopyInto(*Database::Create(temp));
        if (!ServiceFiles::SyncFile(temp)) ThrowFileError("cannot write " + temp, LastError());
        if (files_.PublishCopy(temp, now, why)) return CopyOutcome::Taken;
    } catch (const DatabaseError& e) {
        why = e.what();
        if (e.IsDamage()) outcome = CopyOutcome::Damaged;
    }
    // Reached when publishing failed or something threw. The outcome is Failed unless the error
    // was one of damage.
    ServiceFiles::RemoveTemp(temp);
    return outcome;
}

}  // namespace backend
