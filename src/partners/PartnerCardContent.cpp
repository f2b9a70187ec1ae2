#include "partners/PartnerCardContent.h"

#include "interactions/BulkInteraction.h"
#include "model/AcademicTerm.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "model/TextRules.h"
#include "platform/MailtoLink.h"

#include <algorithm>
#include <limits>

namespace PartnerCardContent {

namespace {

bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool blankAfterTrimmingSpacesAndTabs(const QString& text)
{
    return std::all_of(text.begin(), text.end(), isSpaceOrTab);
}

qint64 termKey(const PracticumPlacement& card)
{
    const auto term = AcademicTerm::parse(card.term());
    return term ? term->index() : std::numeric_limits<qint64>::min();
}

} // namespace

QList<Fact> facts(const Partner& partner)
{
    const Fact candidates[] = {
        {QStringLiteral("Type"), partner.orgType(), QStringLiteral("building.2")},
        {QStringLiteral("Location"), partner.location(), QStringLiteral("mappin.and.ellipse")},
        {QStringLiteral("Founded"), partner.foundedYear(), QStringLiteral("calendar")},
        {QStringLiteral("Staff"), partner.staffSize(), QStringLiteral("person.3")},
        {QStringLiteral("Budget"), partner.annualBudget(), QStringLiteral("dollarsign.circle")},
        {QStringLiteral("Serves"), partner.populationServed(), QStringLiteral("heart.text.square")},
    };
    QList<Fact> kept;
    for (const Fact& fact : candidates) {
        if (!blankAfterTrimmingSpacesAndTabs(fact.value))
            kept.append(fact);
    }
    return kept;
}

QList<PartnerContactType> keyContactTypes()
{
    return {PartnerContactType::principalInvestigator, PartnerContactType::finance,
            PartnerContactType::junior};
}

QString symbol(PartnerContactType type)
{
    switch (type) {
    case PartnerContactType::principalInvestigator:
        return QStringLiteral("person.text.rectangle");
    case PartnerContactType::finance:
        return QStringLiteral("dollarsign.circle");
    case PartnerContactType::junior:
        return QStringLiteral("person.crop.circle");
    case PartnerContactType::other:
        break;
    }
    return QStringLiteral("person");
}

bool plainTextLess(const QString& a, const QString& b)
{
    const QList<uint> x = a.normalized(QString::NormalizationForm_D).toUcs4();
    const QList<uint> y = b.normalized(QString::NormalizationForm_D).toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

QList<PartnerContact*> contacts(const Partner& partner, PartnerContactType type)
{
    QList<PartnerContact*> out;
    for (PartnerContact* c : partner.contacts()) {
        if (c->contactType() == type)
            out.append(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const PartnerContact* a, const PartnerContact* b) {
        return plainTextLess(a->name(), b->name());
    });
    return out;
}

QList<PracticumPlacement*> projects(const Partner& partner)
{
    QList<PracticumPlacement*> out = partner.practicumPlacements();
    std::stable_sort(out.begin(), out.end(), [](const PracticumPlacement* a, const PracticumPlacement* b) {
        const qint64 ka = termKey(*a);
        const qint64 kb = termKey(*b);
        if (ka != kb)
            return kb < ka;
        return plainTextLess(a->projectTitle(), b->projectTitle());
    });
    return out;
}

QString projectSummary(const PracticumPlacement& card)
{
    QStringList parts;
    for (const QString& part :
         {title(card.kind()), card.term(),
          card.student() ? card.student()->fullName() : QStringLiteral("No student yet")}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString symbol(PracticumKind kind)
{
    return kind == PracticumKind::coop ? QStringLiteral("briefcase") : QStringLiteral("graduationcap");
}

QString logoCacheKey(const Partner& partner)
{
    const auto logo = partner.logoData();
    return uuidText(partner.id()) + QStringLiteral("-logo-") + QString::number(logo ? logo->size() : 0);
}

std::optional<QUrl> websiteURL(const QString& website)
{
    if (website.isEmpty())
        return std::nullopt;
    const QUrl url(website, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> emailURL(const QString& email)
{
    if (!BulkInteraction::isUsableEmailAddress(email))
        return std::nullopt;
    const QUrl url = MailtoLink::forAddress(email);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace PartnerCardContent
