#pragma once

// The SOP file: a UTF-8 JSON array of procedures with the keys "id", "title", "description",
// "url", "steps" and "lastUpdated" ("yyyy-MM-dd"). Exported pretty-printed with sorted keys in
// case-insensitive title order; read back by merging into the store.

#include "model/Result.h"
#include "model/SaveError.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ModelContext;
class ProgramSOP;

// One entry of the file.
struct ProgramSOPPayload {
    std::optional<QString> id; // absent or null on reading; always written
    QString title;
    QString description;
    QString url;
    QStringList steps;
    QString lastUpdated;

    // The entry of a stored procedure: its id as upper-case text, the stored title, summary and
    // url unchanged, its shown steps and its local day.
    static ProgramSOPPayload of(const ProgramSOP& sop);

    friend bool operator==(const ProgramSOPPayload&, const ProgramSOPPayload&) = default;
};

namespace ProgramSOPTransfer {

// The default name of an exported file.
inline const QString defaultFileName = QStringLiteral("Program SOPs.json");

// The file's bytes for these procedures, sorted by title (case-insensitive, stable). Each entry's
// keys in sorted order, two spaces of indent per level, " : " between key and value, "/" written
// as "\/"; no trailing newline.
QByteArray exportJSON(const QList<const ProgramSOP*>& sops);

// Why an export of these procedures is refused, or none: the first one, in the file's order, that
// holds a value its context could not read from the store (ModelContext::unreadableFields), whose
// entry would pass off the value shown in its place as the stored one; named as the other exports
// name it (unreadableExportMessage): "SOP “Leave of absence”: the Title in the data store can't
// be read, and “Leave of absence” is shown in its place; correct Title and export again."; or
// whose last update is on a day the file cannot hold, of a year before 1 or after 9999 in local
// time (unwritableDateExportMessage): "SOP “Leave of absence”: Last updated is after the year
// 9999, which the file can't hold; correct Last updated and export again."
std::optional<QString> exportRefusal(const QList<const ProgramSOP*>& sops);

// Decodes a file's bytes. Fails, with a description of the first fault, when the text is not
// JSON, its top level is not an array, or an entry lacks a required key, has a value of the
// wrong type, a text holding a lone surrogate escape, or a text longer than its stored field's
// limit (model/TextLimits.h; each step, and the steps as stored together, at most the steps'
// limit; the id and the date short texts). Keys other than the six are ignored (checked as JSON
// and dropped). Entries are read and judged one at a time; a text that is not JSON is reported as
// such even when an earlier entry was refused.
Result<QList<ProgramSOPPayload>, QString> decode(const QByteArray& bytes);

// The largest SOP file read: twice the 31 MB file of 100,000 procedures that the benchmark
// imports, itself hundreds of times the file of a real programme. The file is read one entry at a
// time (model/JsonReader): no document is held, whatever the file's shape, only its bytes and the
// entries read so far. 64 MB imports with a peak of 0.29 GB (exchange.sop.import_peak); 64 MB of
// the shortest entries that each add a procedure (987,000 of them) 0.44 GB; one entry of
// 22 million blank steps 0.61 GB; 64 MB of nested one-element lists is refused at the first entry
// at 0.1 GB (it took 3 to 3.8 GB when the whole file was parsed first).
inline constexpr qint64 maxFileBytes = 64LL * 1024 * 1024;

// Reads and decodes a whole file of at most maxFileBytes (readOutsideFile); a file that cannot be
// read fails with the reader's message.
Result<QList<ProgramSOPPayload>, QString> readFile(const QString& path);

// Whether an export may write a file of bytes bytes named name: refused with "“name” would be
// larger than 64 MB, the most that an import reads from it, so nothing was exported." when
// readFile would refuse it.
Result<void, QString> checkExportSize(const QString& name, qint64 bytes, qint64 limit = maxFileBytes);

// Writes bytes to path through a QSaveFile, so a failure leaves no half-written file; fails
// with the file system's message.
Result<void, QString> writeFile(const QString& path, const QByteArray& bytes);

struct ImportCounts {
    int added = 0;
    int updated = 0;
    friend bool operator==(const ImportCounts&, const ImportCounts&) = default;
};

// Merges the entries, in file order, into the store and saves once. An entry with a blank title
// is skipped. An entry whose id is UUID text updates the stored procedure with that id, or adds
// one with that id (a later entry of the file with the same id then updates that addition, so
// ids stay unique); an entry without a usable id updates the first stored procedure whose title
// equals its trimmed title exactly, or adds one. Texts are trimmed, steps trimmed with blank ones
// dropped, and an unreadable "lastUpdated" becomes now. When the save fails, everything the call
// wrote is put back (no addition remains, the updated procedures have their values back) and the
// store's error is returned.
Result<ImportCounts, SaveError>
importPayloads(ModelContext& context, const QList<ProgramSOPPayload>& payloads, const QDateTime& now);

} // namespace ProgramSOPTransfer
