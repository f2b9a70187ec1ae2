#pragma once

// The values of the SOP editor and the save that writes them.

#include "model/Result.h"
#include "model/SaveError.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

class ModelContext;
class ProgramSOP;

struct ProgramSOPDraft {
    QString title;
    QString summary;
    QString url;
    QString stepsText; // as typed: one step per line
    QDateTime lastUpdated;

    // The procedure's values (stepsText as stored, not split); for none, empty texts and now.
    static ProgramSOPDraft of(const ProgramSOP* sop, const QDateTime& now);

    // Save is offered only while the title holds more than white space.
    bool canSave() const;
};

namespace ProgramSOPEditing {

// Writes the fields into the procedure with id sopId, or into a new procedure (created with
// lastUpdated now and inserted) when sopId is none, and saves. Title, summary and url are stored
// trimmed of white space and newlines (one whose stored text could not be read is left as stored
// unless the advisor set it: ModelContext::keepsUnreadable), stepsText exactly as typed. When the
// save fails, everything
// the call wrote is put back (a new procedure is gone again) and the store's error is returned; a
// procedure that is no longer in the store is reported, not written.
Result<ProgramSOP*, SaveError> save(ModelContext& context, std::optional<QUuid> sopId,
                                    const ProgramSOPDraft& fields, const QDateTime& now);

} // namespace ProgramSOPEditing
