#include "sops/ProgramSOPEditing.h"

#include "model/ModelContext.h"
#include "model/ProgramSOP.h"

#include <memory>

ProgramSOPDraft ProgramSOPDraft::of(const ProgramSOP* sop, const QDateTime& now)
{
    if (!sop)
        return {{}, {}, {}, {}, now};
    return {sop->title(), sop->summary(), sop->url(), sop->stepsText(), sop->lastUpdated()};
}

bool ProgramSOPDraft::canSave() const
{
    return !title.trimmed().isEmpty();
}

namespace ProgramSOPEditing {

Result<ProgramSOP*, SaveError> save(ModelContext& context, std::optional<QUuid> sopId,
                                    const ProgramSOPDraft& fields, const QDateTime& now)
{
    ProgramSOP* sop = sopId ? context.find<ProgramSOP>(*sopId) : nullptr;
    if (sopId && !sop)
        return fail(SaveError(QStringLiteral("This SOP is no longer available.")));
    const ContextSnapshot before = context.snapshot();
    if (!sop)
        sop =
            context.insert(std::make_unique<ProgramSOP>(QString(), QString(), QString(), QStringList(), now));

    // A text whose stored value could not be read stays as stored unless the advisor set it:
    // trimmed, the text shown in its place would be written as another.
    if (!context.keepsUnreadable(sop, "title"))
        sop->setTitle(fields.title.trimmed());
    if (!context.keepsUnreadable(sop, "summary"))
        sop->setSummary(fields.summary.trimmed());
    if (!context.keepsUnreadable(sop, "url"))
        sop->setUrl(fields.url.trimmed());
    sop->setStepsText(fields.stepsText);
    sop->setLastUpdated(fields.lastUpdated);

    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return sop;
}

} // namespace ProgramSOPEditing
