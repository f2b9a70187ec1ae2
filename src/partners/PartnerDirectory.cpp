#include "partners/PartnerDirectory.h"

#include "model/Enums.h"
#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/TextRules.h"

#include <algorithm>

namespace PartnerDirectory {

bool matchesSearch(const Partner& partner, const QString& query)
{
    QStringList fields{partner.name(),     partner.sector(),          partner.website(),
                       partner.notes(),    partner.orgDescription(),  partner.orgType(),
                       partner.location(), partner.populationServed()};
    QStringList contacts;
    for (const PartnerContact* c : partner.contacts())
        contacts << c->name() << c->role() << c->email() << c->phone() << title(c->contactType());
    QStringList projects;
    for (const PracticumPlacement* card : partner.practicumPlacements())
        projects << card->projectTitle() << card->projectDescription() << card->term();
    const QString searched = fields.join(u' ') + u' ' + contacts.join(u' ') + u' ' + projects.join(u' ');
    return searched.contains(query, Qt::CaseInsensitive);
}

QList<Partner*> filteredPartners(const QList<Partner*>& partners, const QString& search)
{
    const QString query = search.trimmed();
    QList<Partner*> kept;
    for (Partner* p : partners) {
        if (query.isEmpty() || matchesSearch(*p, query))
            kept.append(p);
    }
    const QCollator& collator = localizedStandardCollator();
    std::stable_sort(kept.begin(), kept.end(), [&collator](const Partner* a, const Partner* b) {
        return collator.compare(a->name(), b->name()) < 0;
    });
    return kept;
}

QString deletePartnerActionTitle(const Partner& partner)
{
    return partner.name().isEmpty() ? QStringLiteral("Delete partner")
                                    : QStringLiteral("Delete ") + partner.name();
}

QString deletePartnerMessage(const Partner& partner)
{
    const qsizetype cards = partner.practicumPlacements().size();
    if (cards == 0)
        return QStringLiteral("This also deletes the organization's contacts.");
    return QStringLiteral("This also deletes its contacts. Its %1 project card(s) stay on the planning board "
                          "without a partner.")
        .arg(cards);
}

QString deleteContactActionTitle(const PartnerContact& contact)
{
    return contact.name().isEmpty() ? QStringLiteral("Delete contact")
                                    : QStringLiteral("Delete ") + contact.name();
}

Result<void, SaveError> deleteAndSave(ModelContext& context, Record* record)
{
    if (!record || record->isDeleted())
        return {};
    return writeAndSave(context, [&] { context.remove(record); });
}

} // namespace PartnerDirectory
