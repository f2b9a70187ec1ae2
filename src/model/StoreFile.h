#pragma once

// Internal to the model: the store file on disk before any record is read. Telling whether a
// file is ours without creating or changing anything beside it, creating a new store so that it
// appears at its place only when complete, and SQLite's page check. Not for use outside src/model.

#include <QByteArray>
#include <QString>

#include <optional>

namespace StoreFile {

// PRAGMA application_id of every store ("ORVN").
inline constexpr int applicationId = 0x4F52564E;
inline constexpr const char* metadataTable = "orvane_metadata";
inline constexpr const char* formatName = "Orvane advising store";

struct Identity {
    enum class Kind {
        Ours,       // our store, of any schema version; version is the one it records
        Empty,      // nothing to lose: an empty file or our header without a single table
        NotAStore,  // another program's file
        Damaged,    // marked as ours, but its pages or tables cannot be read
        Unreadable, // the file cannot be read at all; detail says why
    };
    Kind kind = Kind::Unreadable;
    QString detail;
    QString version = {}; // Ours: the schema version in its metadata (empty when it records none)
};

// Identifies the file at path (which exists) from its header and metadata table, read as an
// immutable file. Nothing is created, locked or changed beside it: when another program's
// changes wait in its -wal file, the pair is identified from a private copy. Whether the
// version can be opened is the caller's to judge.
Identity identify(const QString& path);

// Creates a complete, empty store (schema, metadata, WAL journal) under a temporary name beside
// path and renames it into place. The file at path, if any, is replaced only with
// replaceExisting (an Empty leftover); otherwise an existing file is never overwritten. On
// failure nothing is left behind and the reason is returned.
std::optional<QString> create(const QString& path, const QByteArray& schemaSql, bool replaceExisting);

// Removes what an interrupted create() left beside path (the caller holds the store's lock).
void removeLeftovers(const QString& path);

// SQLite's quick_check of the store through its own read-only connection: empty when every
// page reads back sound, otherwise the first problem SQLite found. ran is false when the check
// itself could not run (problem then says why).
struct CheckResult {
    bool ran = false;
    QString problem;
};
CheckResult quickCheck(const QString& path);

// The file or the folder can be written by this process.
bool isWritable(const QString& path);

} // namespace StoreFile
