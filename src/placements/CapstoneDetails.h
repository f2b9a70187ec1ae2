#pragma once

// A student's capstone as the capstone sheet edits it: title, preceptor, host partner and one
// capstone document kept in the store with the student. The sheet works on its own copy of these
// values (CapstoneDraft) and writes them into the student only when saved, so closing it without
// saving changes nothing. Main thread only.

#include "model/Result.h"
#include "model/SaveError.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class ModelContext;
class Partner;
class Student;

namespace CapstoneDetails {

// 25 MB: the largest capstone document taken in. A document of exactly this size is accepted.
inline constexpr qint64 maximumDocumentSize = 26'214'400;

// The file types the document panel offers: PDF, RTF, plain text, HTML, Word (docx, doc).
QStringList documentNameFilters();

// A refused document. text() is the message shown in the sheet's document section.
struct DocumentError {
    enum class Kind { unreadable, empty, tooLarge };
    Kind kind = Kind::unreadable;
    QString fileName; // the chosen file's name
    QString reason;   // for unreadable: what the system said, may be empty

    QString text() const;
    friend bool operator==(const DocumentError&, const DocumentError&) = default;
};

struct Document {
    QByteArray data;
    QString fileName; // the last path component of the chosen file, extension included
};

// Reads the chosen file: refused as tooLarge when the file system reports more than
// maximumDocumentSize bytes (before anything is read), unreadable when it cannot be opened or
// read or is not a regular file (a pipe or device is never waited on), tooLarge when more than
// maximumDocumentSize bytes turn out to be there, empty when it holds no byte. Reads at most
// maximumDocumentSize + 1 bytes. Touches no record.
Result<Document, DocumentError> loadDocument(const QString& path);

// The partners the sheet's picker offers after "No partner": every live partner of the context
// in the store's order.
QList<Partner*> partnerChoices(const ModelContext& context);

} // namespace CapstoneDetails

// The sheet's copy of a student's capstone.
struct CapstoneDraft {
    QString capstoneTitle; // as typed
    QString preceptor;     // as typed
    std::optional<QUuid> partnerID;
    std::optional<QByteArray> documentData;
    QString documentName;
    // Whether the document was attached anew or removed since the copy was taken; an unchanged
    // document is not written back.
    bool documentChanged = false;
    // Why the stored document's bytes could not be read when the copy was taken (none when they
    // could). While the document is unchanged it is left in the store as it is.
    std::optional<QString> documentReadError;

    static CapstoneDraft of(const Student& student);

    // A document is attached: bytes of at least one byte, or stored bytes that could not be read.
    bool hasDocument() const;
    // The attached document's name as shown: the stored name, or "Uploaded document" when empty.
    QString documentTitle() const;

    // Replaces the document with the one read from a file.
    void attach(const CapstoneDetails::Document& document);
    // No document: no bytes and an empty name.
    void removeDocument();
};

namespace CapstoneDetails {

// Writes the fields into the student with studentID (the title and preceptor as typed, the partner
// found again by id, none when it is gone; the document only when it changed), sets its
// localModified to now and saves once. When the save fails, everything the call wrote is put back
// (the student's stored document too, read or not) and the store's error is returned; other
// pending changes of the context stay. A student no longer in the context is reported.
Result<void, SaveError> save(ModelContext& context, const QUuid& studentID, const CapstoneDraft& fields,
                             const QDateTime& now);

} // namespace CapstoneDetails
