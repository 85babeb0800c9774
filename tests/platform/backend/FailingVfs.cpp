/*
 * Puts a layer between SQLite and its default VFS that passes calls on and fails chosen ones. Open
 * sets up the real file right behind the shim's own, and later calls on that file reach it through
 * kMethods. Write, ShmMap and Open look up the active instance at each call, so a fault set in
 * mid-test also affects connections that are already open. The constructor makes the layer
 * SQLite's default and the destructor gives the default back, while the static shim and g_real go
 * on serving connections that are still open.
 */
#include "FailingVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace backendtest {

FailingVfs* FailingVfs::active = nullptr;

namespace {

using Fault = FailingVfs::Fault;

// SQLite allocates the memory and handles it as a plain sqlite3_file, so `base` must stay the
// first member for the casts in R and Open to hold.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;  // SQLite's own file, right behind this one
};

Fault Current() { return FailingVfs::active ? FailingVfs::active->fault() : Fault::None; }

sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return R(f)->pMethods->xRead(R(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (FailingVfs* vfs = FailingVfs::active) {
        // Checked before the fault, so the countdown also runs while FullDisk is set. It counts
        // writes to all files opened through the shim: after KillAtWrite(3) two writes get past
        // this line and the third ends the process with status 9. _exit runs no destructors or
        // exit handlers, and nothing of that write reaches the file.
        if (vfs->KillsAtThisWrite()) ::_exit(9);
        if (vfs->fault() == Fault::FullDisk) return SQLITE_FULL;
    }
    return R(f)->pMethods->xWrite(R(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); }
int Sync(sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
int Lock(sqlite3_file* f, int level) { return R(f)->pMethods->xLock(R(f), level); }
int Unlock(sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return R(f)->pMethods->xShmUnmap(R(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** pp) { return R(f)->pMethods->xFetch(R(f), at, n, pp); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return R(f)->pMethods->xUnfetch(R(f), at, p); }

// The write-ahead index lives in the -shm file: growing it needs room on the disk and a
// folder where the file can be made. A region that is there already maps as usual.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** pp) {
    const Fault fault = Current();
    if (extend && fault != Fault::None) {
        // Asks with extend 0, so the real VFS maps a region that exists but does not grow the file
        // for a missing one. It reports the missing one as SQLITE_OK with a null *pp, and only
        // that case becomes the fault's error below.
        const int rc = R(f)->pMethods->xShmMap(R(f), region, size, 0, pp);
        if (rc != SQLITE_OK || *pp) return rc;
        return fault == Fault::FullDisk ? SQLITE_IOERR_SHMSIZE : SQLITE_READONLY_CANTINIT;
    }
    return R(f)->pMethods->xShmMap(R(f), region, size, extend, pp);
}

// Filled by position, so the order must follow sqlite3_io_methods. Version 3 tells SQLite that the
// shared-memory calls, which write-ahead logging needs, and Fetch/Unfetch are there; the real file
// must offer them too.
const sqlite3_io_methods kMethods = {3,        Close,     Read,    Write,           Truncate,    Sync,
                                     FileSize, Lock,      Unlock,  CheckReservedLock, FileControl, SectorSize,
                                     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

// Set by the first instance and never cleared, since the functions below still need it after the
// instance is gone.
sqlite3_vfs* g_real = nullptr;
// Static: connections opened through it may outlive the instance that made it the default.
sqlite3_vfs g_shim{};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // SQLite calls xClose after a failed open only if pMethods is set, so it must be null before
    // the early return.
    shim->base.pMethods = nullptr;
    // Only making a file is refused: one that exists still opens, even with the CREATE flag.
    // Temporary files come with a null name and pass.
    if (Current() == Fault::ReadOnlyFolder && (flags & SQLITE_OPEN_CREATE) && name && ::access(name, F_OK) != 0)
        return SQLITE_CANTOPEN;
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    // Goes by pMethods and not by rc, because a failed xOpen may still leave a file that has to be
    // closed.
    if (shim->real->pMethods) shim->base.pMethods = &kMethods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

FailingVfs::FailingVfs() : real_(sqlite3_vfs_find(nullptr)), shim_(&g_shim) {
    // The assignment below also clears the shim's link in SQLite's list, so the shim must not be
    // registered at this point: one instance at a time. Its file size is the sum of both structs,
    // which gives Open the room behind ShimFile.
    if (!g_real) g_real = real_;
    *shim_ = sqlite3_vfs{2,      static_cast<int>(sizeof(ShimFile)) + real_->szOsFile,
                         real_->mxPathname, nullptr,  "sandwell-failing", nullptr, Open, Delete, Access,
                         FullPathname, DlOpen, DlError, DlSym, DlClose, Randomness, Sleep, CurrentTime,
                         GetLastError, CurrentTimeInt64, nullptr, nullptr, nullptr};
    active = this;
    sqlite3_vfs_register(shim_, 1);
}

FailingVfs::~FailingVfs() {
    sqlite3_vfs_unregister(shim_);
    // The real VFS was registered all along; registering it again only makes it the default.
    sqlite3_vfs_register(real_, 1);
    active = nullptr;
}

}  // namespace backendtest
