/*
 * Keeps the files around one live database in order by naming, finding, renaming and deleting
 * them. New content is written under a unique temporary name, and PublishLive or PublishCopy then
 * renames it into place, so the final name does not show a half-written file. Searches list the
 * folder by name prefix and then check the rest of each name, which leaves foreign files alone.
 * The object holds just two paths; the real state is on the disk, shared with other programs, so a
 * caller deciding what the live file is holds the guard from LockChanges across its steps.
 */
#include "platform/backend/ServiceFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace backend {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCopyMark = ".copy-";
constexpr const char* kTempMark = ".tmp.";
constexpr const char* kAsideMark = ".damaged-";
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

// An empty string is refused, so a name that stops right after its mark does not pass for a day or
// a process id.
bool IsDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// "20240225-080000" for the UTC second `ms` falls in.
std::string Stamp(int64_t ms) {
    // The milliseconds are dropped, so two calls within one second give the same stamp; MoveAside
    // then adds a number.
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}

// The names in `folder` that start with `prefix`; none when it cannot be read. Never throws:
// a clean close runs this from a destructor.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms report failure in ec, which ends the loop in place of an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(std::move(name));
    }
    return names;
}

// A rename changes the folder's entries, so the folder itself must be flushed for the new name to
// outlast a power cut. A failure here is not reported, and the rename stands.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// An empty folder name means the current directory. live_ is built from folder_, so folder_ must
// stay declared first.
ServiceFiles::ServiceFiles(const std::string& dataDir)
    : folder_(dataDir.empty() ? "." : dataDir), live_((fs::path(folder_) / kFileName).string()) {}

bool ServiceFiles::LiveExists() const {
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link at the live path counts as
    // existing.
    return fs::exists(fs::symlink_status(live_, ec));
}

int ServiceFiles::DayOf(int64_t ms) {
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    // tm_year counts from 1900 and tm_mon from 0: 25 February 2024 has 124 and 1, giving 20240000
    // + 200 + 25 = 20240225. Such numbers compare in calendar order.
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

std::string ServiceFiles::DayText(int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
    return text;
}

std::optional<ServiceFiles::Copy> ServiceFiles::LastCopy() const {
    std::optional<Copy> last;
    const std::string prefix = std::string(kFileName) + kCopyMark;
    for (const std::string& name : NamesStartingWith(folder_, prefix)) {
        const std::string day = name.substr(prefix.size());
        const std::string path = (fs::path(folder_) / name).string();
        std::error_code ec;
        // Requiring exactly eight digits skips SQLite's files beside a copy and keeps stoi within
        // range.
        if (day.size() != 8 || !IsDigits(day) || !fs::is_regular_file(path, ec)) continue;
        if (!last || std::stoi(day) > last->day) last = Copy{path, std::stoi(day)};
    }
    return last;
}

bool ServiceFiles::PublishCopy(const std::string& temp, int64_t now, std::string& error) const {
    const std::string path = live_ + kCopyMark + std::to_string(DayOf(now));
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temp + " to " + path + ": " + std::strerror(errno);
        return false;
    }
    // The new name is flushed before older copies go, so a crash in between leaves two copies and
    // not none.
    SyncFolder(folder_);
    // One copy is kept: the one just taken.
    for (const std::string& name : NamesStartingWith(folder_, std::string(kFileName) + kCopyMark)) {
        const std::string older = (fs::path(folder_) / name).string();
        std::error_code ec;
        if (older != path) fs::remove(older, ec);
    }
    return true;
}

std::string ServiceFiles::NewTempPath() const {
    static std::atomic<unsigned> counter{0};
    // The process id separates programs and the counter separates calls within one, as in
    // "backend.sqlite.tmp.4242.0". RemoveLeftovers parses this form, so the two must change
    // together.
    return live_ + kTempMark + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
}

void ServiceFiles::RemoveTemp(const std::string& temp) {
    std::error_code ec;
    fs::remove(temp, ec);
    for (const char* sidecar : kSidecars) fs::remove(temp + sidecar, ec);
}

int ServiceFiles::RemoveLeftovers() const {
    const std::string prefix = std::string(kFileName) + kTempMark;
    int removed = 0;
    for (const std::string& name : NamesStartingWith(folder_, prefix)) {
        // "<pid>.<n>", perhaps with one of SQLite's suffixes.
        std::string rest = name.substr(prefix.size());
        // Cuts off a suffix: "4242.0-wal" becomes "4242.0". Without a dash, find gives npos and
        // the whole text stays.
        rest = rest.substr(0, rest.find('-'));
        const size_t dot = rest.find('.');
        const std::string pid = rest.substr(0, dot);
        // Nine digits at most keep the number within a 32-bit pid_t.
        if (dot == std::string::npos || !IsDigits(pid) || pid.size() > 9 || !IsDigits(rest.substr(dot + 1))) continue;
        const long owner = std::stol(pid);
        // A writer that still runs is about to rename its file: leave that one alone.
        if (owner == ::getpid() || ::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
        std::error_code ec;
        removed += fs::remove(fs::path(folder_) / name, ec) ? 1 : 0;
    }
    return removed;
}

ServiceFiles::ChangeLock::~ChangeLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases the lock
}

std::optional<ServiceFiles::ChangeLock> ServiceFiles::LockChanges(std::string& error) const {
    constexpr int kTries = 1000;  // 10 ms apart: an opening or a seeding takes milliseconds
    const std::string path = live_ + ".lock";
    // The lock file is left in place after use: if it were deleted, two programs could each lock a
    // different file of the same name. O_CLOEXEC keeps a program started meanwhile from inheriting
    // the descriptor, and the lock with it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // From here the guard owns fd, so giving up below also closes it.
    ChangeLock lock(fd);
    for (int i = 0; i < kTries; ++i) {
        // LOCK_NB returns at once when the lock is taken, which bounds the wait. The lock belongs
        // to this opening of the file, so two callers in one process exclude each other as well.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = "cannot lock " + path + ": " + std::strerror(errno);
            return std::nullopt;
        }
        ::usleep(10'000);
    }
    error = "another program has been opening " + live_ + " for ten seconds";
    return std::nullopt;
}

bool ServiceFiles::PublishLive(const std::string& temp, std::string& error) const {
    // RENAME_NOREPLACE makes the check and the rename one step, so a live file that appears just
    // before it gives EEXIST and is not overwritten.
    int rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, live_.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) rc = ::rename(temp.c_str(), live_.c_str());
    if (rc != 0) {
        // Saved first, because the file calls in RemoveTemp may change errno.
        const int why = errno;
        RemoveTemp(temp);
        if (why != EEXIST) error = "cannot rename " + temp + " to " + live_ + ": " + std::strerror(why);
        return false;
    }
    SyncFolder(folder_);
    return true;
}

std::optional<std::string> ServiceFiles::MoveAside(int64_t now, std::string& error) const {
    // "backend.sqlite.damaged-20240225-080000", or with "-2", "-3"... when taken.
    const std::string stamp = Stamp(now);
    std::string aside = live_ + kAsideMark + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = live_ + kAsideMark + stamp + "-" + std::to_string(n);
    if (::rename(live_.c_str(), aside.c_str()) != 0) {
        error = "cannot move " + live_ + " to " + aside + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // The log can hold commits that are not yet in the main file, and SQLite finds it by name, so
    // it must take the new name along.
    if (fs::exists(live_ + "-wal", ec)) fs::rename(live_ + "-wal", aside + "-wal", ec);
    // SQLite rebuilds this index from the log, so it need not be kept.
    fs::remove(live_ + "-shm", ec);
    SyncFolder(folder_);
    return aside;
}

bool ServiceFiles::SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    // close may change errno, and the caller is promised the one from fsync.
    const int why = errno;
    ::close(fd);
    errno = why;
    return ok;
}

}  // namespace backend
