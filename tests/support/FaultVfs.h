#pragma once

// A SQLite VFS over the default one that fails chosen file operations, as SQLite's own
// test suite injects I/O errors. While a FaultVfs lives it is SQLite's default VFS
// (registered as "trelvo-fault"), so every connection opened meanwhile, the app's store
// among them, goes through it; nothing in the product knows of it. Unarmed it only
// counts: the writes (xWrite), syncs (xSync), locks taken (xLock, and xShmLock, which
// is how a WAL journal locks), reads (xRead), maps of the journal's shared memory
// (xShmMap), truncations (xTruncate) and file opens (xOpen) of every file.
//
//     FaultVfs vfs;                                  // before the store opens
//     vfs.resetCounts();
//     save();                                        // a dry run of the operation
//     const int writes = vfs.calls(FaultVfs::Write);
//     for (int n = 1; n <= writes; ++n) {
//         ...same state as before the dry run...
//         vfs.failAt(FaultVfs::Write, n, SQLITE_FULL);   // its n-th write fails
//         save();                                    // fails; check what is on disk
//         vfs.disarm();
//     }
//
// Files opened through it stay usable after it goes: the real VFS is the default again
// and nothing fails any more.
class FaultVfs
{
public:
    enum Operation { Write, Sync, Lock, Read, ShmMap, Truncate, Open };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs &) = delete;
    FaultVfs &operator=(const FaultVfs &) = delete;

    static const char *name();

    // From the next call on, the n-th call of the operation (1 is the next one) answers
    // code (SQLITE_FULL, SQLITE_IOERR_WRITE, SQLITE_READONLY...) without reaching the
    // file; with andAfter, every later one too. Starts the counts again.
    void failAt(Operation operation, int n, int code, bool andAfter = false);
    // Besides, every call of another operation answers code, and counts as a failure.
    void alsoFailEvery(Operation operation, int code);
    void disarm();

    void resetCounts();
    // Calls of the operation since the counts started.
    int calls(Operation operation) const;
    // Calls failed since the last failAt.
    int failures() const;
};
