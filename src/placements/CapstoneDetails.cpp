#include "placements/CapstoneDetails.h"

#include "model/ModelContext.h"
#include "model/OutsideFile.h"
#include "model/Partner.h"
#include "model/Student.h"

#include <QFileInfo>

#include <algorithm>

namespace CapstoneDetails {

QStringList documentNameFilters()
{
    return {QStringLiteral("Documents (*.pdf *.rtf *.txt *.text *.html *.htm *.docx *.doc)")};
}

QString DocumentError::text() const
{
    switch (kind) {
    case Kind::empty:
        return QStringLiteral("The selected document is empty.");
    case Kind::tooLarge:
        // The figure is the limit in megabytes, written as the fixed 25.
        return QStringLiteral("The document is larger than ") + QString::number(25) +
               QStringLiteral(" MB. Choose a smaller file.");
    case Kind::unreadable:
        break;
    }
    const QString base = QStringLiteral("The file “%1” couldn’t be read").arg(fileName);
    if (reason.isEmpty())
        return base + u'.';
    return base + QStringLiteral(": ") + reason + u'.';
}

Result<Document, DocumentError> loadDocument(const QString& path)
{
    auto data = readOutsideFile(path, maximumDocumentSize);
    if (!data) {
        const OutsideFileError& e = data.error();
        if (e.kind == OutsideFileError::Kind::tooLarge)
            return fail(DocumentError{DocumentError::Kind::tooLarge, e.fileName, {}});
        const QString reason = e.kind == OutsideFileError::Kind::notAFile
                                   ? QStringLiteral("it is not a regular file")
                                   : e.reason;
        return fail(DocumentError{DocumentError::Kind::unreadable, e.fileName, reason});
    }
    const QString name = QFileInfo(path).fileName();
    if (data->isEmpty())
        return fail(DocumentError{DocumentError::Kind::empty, name, {}});
    return Document{std::move(*data), name};
}

QList<Partner*> partnerChoices(const ModelContext& context)
{
    return context.fetchOrEmpty<Partner>();
}

} // namespace CapstoneDetails

CapstoneDraft CapstoneDraft::of(const Student& student)
{
    CapstoneDraft fields;
    fields.capstoneTitle = student.capstoneTitle();
    fields.preceptor = student.preceptor();
    if (const Partner* partner = student.capstonePartner())
        fields.partnerID = partner->id();
    fields.documentData = student.capstoneDocumentData();
    fields.documentName = student.capstoneDocumentName();
    if (!fields.documentData) {
        if (const auto readError = student.blobReadError())
            fields.documentReadError = readError->text();
    }
    return fields;
}

bool CapstoneDraft::hasDocument() const
{
    if (documentData)
        return !documentData->isEmpty();
    return documentReadError.has_value() && !documentChanged;
}

QString CapstoneDraft::documentTitle() const
{
    return documentName.isEmpty() ? QStringLiteral("Uploaded document") : documentName;
}

void CapstoneDraft::attach(const CapstoneDetails::Document& document)
{
    documentData = document.data;
    documentName = document.fileName;
    documentChanged = true;
}

void CapstoneDraft::removeDocument()
{
    documentData.reset();
    documentName.clear();
    documentChanged = true;
}

namespace CapstoneDetails {

Result<void, SaveError> save(ModelContext& context, const QUuid& studentID, const CapstoneDraft& fields,
                             const QDateTime& now)
{
    Student* student = context.find<Student>(studentID);
    if (!student)
        return fail(SaveError(QStringLiteral("This student is no longer available.")));
    Partner* partner = fields.partnerID ? context.find<Partner>(*fields.partnerID) : nullptr;

    return writeAndSave(context, [&] {
        student->setCapstoneTitle(fields.capstoneTitle);
        student->setPreceptor(fields.preceptor);
        student->setCapstonePartner(partner);
        if (fields.documentChanged) {
            student->setCapstoneDocumentData(fields.documentData);
            student->setCapstoneDocumentName(fields.documentName);
        }
        student->setLocalModified(now);
    });
}

} // namespace CapstoneDetails
