#pragma once

// Why the store could not be opened, read or saved. text() is the user-facing description.

#include <QString>

struct StoreError {
    enum class Kind {
        NotAStore,     // the file at the store's place is not an Orvane store
        WrongVersion,  // an Orvane store of a schema version this build cannot bring up to its own
        CannotOpen,    // the file or its folder cannot be opened or created
        SaveFailed,    // a save was refused; nothing reached the disk
        ReadFailed,    // a fetch or a read of stored bytes could not be carried out
        AlreadyOpen,   // another Orvane process holds the store
        OpenElsewhere, // the store's lock file names another computer (detail: its host name)
        Damaged,       // the file is ours but its pages fail SQLite's check
        ReadOnly,      // the file, or the folder its journal goes in, cannot be written
        UpgradeFailed, // a step toward this build's schema version failed; nothing was changed
    };
    Kind kind = Kind::CannotOpen;
    QString path;
    QString detail; // the database's or file system's own message
    // WrongVersion and UpgradeFailed: the version the store has (empty when it records none) and
    // the one this build opens.
    QString storeVersion = {};
    QString buildVersion = {};
    // SaveFailed: another connection held the store's write lock; the same save may well succeed
    // a moment later.
    bool busy = false;

    QString text() const;
};
