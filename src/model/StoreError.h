#pragma once

// Why the store could not be opened, read or saved. text() is the user-facing description.

#include <QString>

struct StoreError {
    enum class Kind {
        NotAStore,    // the file at the store's place is not an Orvane store
        WrongVersion, // an Orvane store of another schema version
        CannotOpen,   // the file or its folder cannot be opened or created
        SaveFailed,   // a save was refused; nothing reached the disk
        ReadFailed,   // a fetch or a read of stored bytes could not be carried out
        AlreadyOpen,  // another Orvane process holds the store
        Damaged,      // the file is ours but its pages fail SQLite's check
        ReadOnly,     // the file, or the folder its journal goes in, cannot be written
    };
    Kind kind = Kind::CannotOpen;
    QString path;
    QString detail; // the database's or file system's own message, or the found version

    QString text() const;
};
