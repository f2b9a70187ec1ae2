#pragma once

// Writing a backup's files into a folder, whole or not at all: whenever the write stops, even with
// the process ended, every name holds a whole file, the previous or the new one, and nothing the
// folder held is lost.

#include "model/Result.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>

// A step of writeFilesToFolder that changes a name in the folder (one of the backup's names, or
// the hidden name a file is kept under meanwhile) or makes a folder's names durable.
struct FolderWriteStep {
    enum class Kind {
        sync,    // a folder's names are made durable (fsync(2)): name is the folder's own name
        link,    // the file a name holds gets a second, hidden name, so that it is kept once replaced
        copy,    // where the file system refuses links (FAT, exFAT), it is copied to one instead
        replace, // the new file takes the name, in one rename(2)
        putBack, // after a failure the name gets its file back (or, when it had none, loses the new one)
        discard, // once every new file holds its name, the files kept aside for the name are removed
    };
    Kind kind = Kind::replace;
    QString name; // the backup file's name, or for sync the folder's
};
// Called before every step (a test seam, to fail a step or to end the process there): 0 lets the
// step go on; an errno value makes it fail as the system would have failed it with that error.
using FolderWriteHook = std::function<int(const FolderWriteStep&)>;

// Writes every entry (file name → bytes) into folder, a backup's files, creating the folder and
// any missing parents (an existing folder is used, its other files kept). The steps, in order:
//  1. The missing folders are made, and each made durable in its parent.
//  2. New files that an earlier write cut off left under hidden names are removed (they never held
//     a name, and on a full disk their room may be what this write needs).
//  3. Every file is written in full and made durable under a hidden name in the folder.
//  4. Each new file takes its name, in one rename(2), while the file the name held is kept under a
//     second hidden name (a hard link, or a copy where links are refused). A step that fails puts
//     every previous file back.
//  5. The folder's names are made durable.
//  6. Only now, with every new file at its name for good, are the files kept aside removed: this
//     write's, and those that earlier writes kept aside and left (one cut off, or one whose
//     previous file could not go back and which said so): until then they may be the only copy
//     of an earlier backup's file.
// The hidden files are named "." + the file's name + ".orvane-new." or ".orvane-previous." + six
// letters or digits; only regular files under the hidden names of the files being written are
// removed, nothing else. The files are readable by their owner only, like the store they come from.
// When the folder cannot be made ("The folder “name” couldn’t be created: Not a directory", also
// when a made folder cannot be made durable) or a file cannot be written ("The file “name”
// couldn’t be saved: " and the file system's reason), the hidden files and the folders this call
// made are removed, so nothing is left that was not there before and nothing that was there has
// changed. A file that cannot take its name ends the same message with a full stop, and adds
// " The folder “name” still holds the previous backup." when the folder held one; should a
// previous file not go back, the message names the files that now hold the new export's, and the
// previous one stays beside it under its hidden name. When the folder's names cannot be made
// durable, every previous file is put back the same way and the message starts "The folder “name”
// couldn’t be saved: " and the system's reason.
Result<void, QString> writeFilesToFolder(const QString& folder, const QMap<QString, QByteArray>& files,
                                         const FolderWriteHook& hook = {});
// The same for text files (file name → text), each written in UTF-8.
Result<void, QString> writeTextFilesToFolder(const QString& folder, const QMap<QString, QString>& files);
