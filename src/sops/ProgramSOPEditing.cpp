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

Result<ProgramSOP*, QString> save(ModelContext& context, std::optional<QUuid> sopId,
                                  const ProgramSOPDraft& fields, const QDateTime& now)
{
    ProgramSOP* sop = nullptr;
    std::optional<ProgramSOPDraft> before;
    if (sopId) {
        sop = context.find<ProgramSOP>(*sopId);
        if (!sop)
            return fail(QStringLiteral("This SOP is no longer available."));
        before = ProgramSOPDraft::of(sop, now);
    } else {
        sop =
            context.insert(std::make_unique<ProgramSOP>(QString(), QString(), QString(), QStringList(), now));
    }

    sop->setTitle(fields.title.trimmed());
    sop->setSummary(fields.summary.trimmed());
    sop->setUrl(fields.url.trimmed());
    sop->setStepsText(fields.stepsText);
    sop->setLastUpdated(fields.lastUpdated);

    if (auto saved = context.save(); !saved) {
        if (before) {
            sop->setTitle(before->title);
            sop->setSummary(before->summary);
            sop->setUrl(before->url);
            sop->setStepsText(before->stepsText);
            sop->setLastUpdated(before->lastUpdated);
        } else {
            context.remove(sop);
        }
        return fail(saved.error().text());
    }
    return sop;
}

} // namespace ProgramSOPEditing
