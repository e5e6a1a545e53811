/*
 * Implements FaultVfs as one process-wide SQLite VFS that forwards every call to the default VFS
 * captured at first use. Before forwarding, some file operations are counted and, when armed,
 * answered with an error code. vfsOpen places the real file just behind a File header in SQLite's
 * allocation and gives SQLite fileMethods. Those wrappers call fault(), which reads and updates
 * the single State shared by every FaultVfs instance. The constructor makes the shim the default
 * VFS and clears arming and counts; the destructor makes the real VFS the default again and
 * unregisters the shim.
 */
#include "FaultVfs.h"

#include <sqlite3.h>

#include <array>
#include <cstddef>

namespace {
// One process-wide shim: a file opened through it keeps its methods for its whole life,
// after the FaultVfs that installed it has gone.
struct State
{
    // Set once in shim() and never cleared, so the shim table is filled only on first use.
    sqlite3_vfs *real = nullptr;
    sqlite3_vfs vfs{};
    // One counter per Operation value, 0 to 6, so the enum's seven members index it directly.
    std::array<int, 7> calls{};
    // -1 means unarmed, since it matches no Operation value.
    int armedOperation = -1;
    int failAtCall = 0;
    int code = SQLITE_OK;
    bool andAfter = false;
    int alsoOperation = -1;
    int alsoCode = SQLITE_OK;
    int failures = 0;
};

State &state()
{
    // A function-local static, created on first use and kept for the rest of the process, so open
    // files can still reach it after every FaultVfs is gone.
    static State s;
    return s;
}

// Our file: the methods first, as SQLite requires, then the real file right behind.
struct File
{
    // Must be the first member, so the sqlite3_file pointer SQLite passes can be cast to File.
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *realOf(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file)->real;
}

// Counts the call; the code it must fail with, or SQLITE_OK.
int fault(FaultVfs::Operation operation)
{
    State &s = state();
    // Counted before any check, so failed calls count too. With failAt(Write, 3, code), writes 1
    // and 2 pass, write 3 fails, and write 4 passes unless andAfter is set.
    const int call = ++s.calls[std::size_t(operation)];
    // The alsoFailEvery operation fails on every call, whatever is armed, and is checked first.
    if (s.alsoOperation == operation) {
        ++s.failures;
        return s.alsoCode;
    }
    if (s.armedOperation != operation || call < s.failAtCall || (call > s.failAtCall && !s.andAfter))
        return SQLITE_OK;
    ++s.failures;
    return s.code;
}

// Close is neither counted nor failed, so a file is always released. The same holds for size,
// unlock, reserved-lock checks, file controls and the other uncounted wrappers below.
int fileClose(sqlite3_file *f)
{
    return realOf(f)->pMethods->xClose(realOf(f));
}
int fileRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    if (const int rc = fault(FaultVfs::Read))
        return rc;
    return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    if (const int rc = fault(FaultVfs::Write))
        return rc;
    return realOf(f)->pMethods->xWrite(realOf(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    if (const int rc = fault(FaultVfs::Truncate))
        return rc;
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file *f, int flags)
{
    if (const int rc = fault(FaultVfs::Sync))
        return rc;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file *f, int level)
{
    if (const int rc = fault(FaultVfs::Lock))
        return rc;
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fileUnlock(sqlite3_file *f, int level)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int fileCheckReservedLock(sqlite3_file *f, int *out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file *f, int op, void *arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file *f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDeviceCharacteristics(sqlite3_file *f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int fileShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    if (const int rc = fault(FaultVfs::ShmMap))
        return rc;
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    // Only lock requests count as Lock; unlocking shared memory always passes.
    if (flags & SQLITE_SHM_LOCK) {
        if (const int rc = fault(FaultVfs::Lock))
            return rc;
    }
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file *f)
{
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int fileFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

// A version 3 method table that includes the shared-memory and fetch methods, each forwarded to
// the real file.
const sqlite3_io_methods fileMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

sqlite3_vfs *real()
{
    return state().real;
}

int vfsOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    // f points to SQLite's block of szOsFile bytes, which shim() sized to hold the File header and
    // the real file.
    auto *file = reinterpret_cast<File *>(f);
    // Cleared first, so an injected Open failure leaves SQLite no methods to call close through.
    file->base.pMethods = nullptr;
    if (const int rc = fault(FaultVfs::Open))
        return rc;
    // file + 1 is the first byte after the header, where the real VFS builds its own file.
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    const int rc = real()->xOpen(real(), name, file->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open.
    file->base.pMethods = file->real->pMethods ? &fileMethods : nullptr;
    return rc;
}
int vfsDelete(sqlite3_vfs *, const char *name, int syncDirectory)
{
    return real()->xDelete(real(), name, syncDirectory);
}
int vfsAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return real()->xAccess(real(), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return real()->xFullPathname(real(), name, size, out);
}
void *vfsDlOpen(sqlite3_vfs *, const char *name)
{
    return real()->xDlOpen(real(), name);
}
void vfsDlError(sqlite3_vfs *, int size, char *out)
{
    real()->xDlError(real(), size, out);
}
void (*vfsDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return real()->xDlSym(real(), handle, symbol);
}
void vfsDlClose(sqlite3_vfs *, void *handle)
{
    real()->xDlClose(real(), handle);
}
int vfsRandomness(sqlite3_vfs *, int size, char *out)
{
    return real()->xRandomness(real(), size, out);
}
int vfsSleep(sqlite3_vfs *, int microseconds)
{
    return real()->xSleep(real(), microseconds);
}
int vfsCurrentTime(sqlite3_vfs *, double *out)
{
    return real()->xCurrentTime(real(), out);
}
int vfsGetLastError(sqlite3_vfs *, int size, char *out)
{
    // The real VFS may provide no xGetLastError, and then 0 is returned.
    return real()->xGetLastError ? real()->xGetLastError(real(), size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return real()->xCurrentTimeInt64(real(), out);
}

sqlite3_vfs *shim()
{
    State &s = state();
    if (!s.real) {
        sqlite3_initialize();
        s.real = sqlite3_vfs_find(nullptr);
        // Version 2 exposes members up to xCurrentTimeInt64 and none of the system-call hooks.
        s.vfs.iVersion = 2;
        // The File header plus the real VFS's file size, so both fit in the one block SQLite
        // allocates.
        s.vfs.szOsFile = int(sizeof(File)) + s.real->szOsFile;
        s.vfs.mxPathname = s.real->mxPathname;
        s.vfs.zName = FaultVfs::name();
        s.vfs.xOpen = vfsOpen;
        s.vfs.xDelete = vfsDelete;
        s.vfs.xAccess = vfsAccess;
        s.vfs.xFullPathname = vfsFullPathname;
        s.vfs.xDlOpen = vfsDlOpen;
        s.vfs.xDlError = vfsDlError;
        s.vfs.xDlSym = vfsDlSym;
        s.vfs.xDlClose = vfsDlClose;
        s.vfs.xRandomness = vfsRandomness;
        s.vfs.xSleep = vfsSleep;
        s.vfs.xCurrentTime = vfsCurrentTime;
        s.vfs.xGetLastError = vfsGetLastError;
        s.vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    }
    return &s.vfs;
}
} // namespace

const char *FaultVfs::name()
{
    return "trelvo-fault";
}

FaultVfs::FaultVfs()
{
    // The second argument makes the shim the default VFS for connections opened from now on.
    sqlite3_vfs_register(shim(), 1);
    disarm();
    resetCounts();
}

FaultVfs::~FaultVfs()
{
    disarm();
    // The real VFS is made the default again before the shim is unregistered. Files already open
    // keep fileMethods and the static State.
    sqlite3_vfs_register(state().real, 1);
    sqlite3_vfs_unregister(shim());
}

void FaultVfs::failAt(Operation operation, int n, int code, bool andAfter)
{
    State &s = state();
    // Counting restarts, so n counts from the next call of the operation.
    resetCounts();
    s.armedOperation = operation;
    s.failAtCall = n;
    s.code = code;
    s.andAfter = andAfter;
    s.failures = 0;
}

void FaultVfs::alsoFailEvery(Operation operation, int code)
{
    state().alsoOperation = operation;
    state().alsoCode = code;
}

void FaultVfs::disarm()
{
    state().armedOperation = -1;
    // Counts and the failure total are kept, so a test can read them after disarming.
    state().alsoOperation = -1;
}

void FaultVfs::resetCounts()
{
    state().calls.fill(0);
}

int FaultVfs::calls(Operation operation) const
{
    return state().calls[std::size_t(operation)];
}

int FaultVfs::failures() const
{
    return state().failures;
}
