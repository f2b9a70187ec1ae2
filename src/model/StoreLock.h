#pragma once

// The lock that keeps every other Orvane off a store while one has it open: a lock file beside
// the store, held with the kernel's advisory lock (flock(2)). The kernel lets that lock go when
// its process ends, however it ends, so a lock file no running process holds is taken over
// whatever it holds: nothing, half a line after a power cut, another program's bytes, a process
// that has ended. The file names its holder (process id, program, host name, boot) so that a
// later launch can say who holds the store. A lock file held by a process it does not name as a
// running Orvane is refused with a message that names the lock file and says what to do either
// way: it may be another program's (a backup or sync tool that locks what it copies, a shell's
// flock), or an Orvane's that cannot be seen from here (one in another process namespace, as a
// sandboxed launch runs, one under another command name, or one that has not written its lines
// yet).
//
// The lock is taken only on a regular file at that name, opened without following a link. A
// link, folder, pipe or device there is never opened, written or removed: the store is refused
// with a message that names the lock file and what to do. A lock file no running Orvane holds but
// that cannot be written, or whose content has another name too (a hard link), is not written
// either: its name is removed and a new file made in its place.
//
// Where the file system has no advisory locks, the file's own content is the lock: it is held only
// when it names Orvane as its program and a process of this machine's current boot that still
// runs under the same command name as this one. Two launches in the same instant may then both
// take it; the single-instance socket keeps that from happening on one desktop session.
//
// A lock file that names another computer is never taken over, locked or not: on a shared folder
// the lock of a process there may not reach this machine, so whether it still runs cannot be
// known. The store is refused (OpenElsewhere) and the message names the file to delete once
// Orvane is closed on that computer.

#include "model/Result.h"
#include "model/StoreError.h"

#include <QString>

#include <memory>

class StoreLock {
public:
    // The lock file of the store at storePath.
    static QString lockPathFor(const QString& storePath);

    // Takes the lock of the store at storePath, creating its lock file. Refused with AlreadyOpen
    // while an Orvane of this machine holds it (this one included), OpenElsewhere when the file
    // names another computer (detail: its host name), and CannotOpen when a process it does not
    // name as a running Orvane holds it, something other than a regular file stands at its name
    // or the file cannot be made, read, locked or written (detail: the lock file's path, the
    // system's reason where there is one, and what the advisor can do). A refusal leaves whatever
    // stands at the lock file's name as it was.
    static Result<std::unique_ptr<StoreLock>, StoreError> acquire(const QString& storePath);

    // Removes the lock file (when it is still this lock's) and lets the lock go.
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // For tests: while one lives, locks are taken as on a file system without advisory locks.
    class AdvisoryLocksUnsupported {
    public:
        AdvisoryLocksUnsupported();
        ~AdvisoryLocksUnsupported();
        AdvisoryLocksUnsupported(const AdvisoryLocksUnsupported&) = delete;
        AdvisoryLocksUnsupported& operator=(const AdvisoryLocksUnsupported&) = delete;
    };

private:
    StoreLock(int fd, QByteArray path, quint64 device, quint64 inode);

    int m_fd;
    QByteArray m_path; // the lock file's native path
    quint64 m_device;
    quint64 m_inode;
};
