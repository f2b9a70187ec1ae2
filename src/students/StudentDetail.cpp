/*
 * Maps student detail sections to and from their tab titles and supplies the data the Advising tab
 * and the email action need. Titles live in one array indexed by the section enum's value, so the
 * enum order and the array order must agree. Title lookups match exactly, and only Advising (open
 * matters) and Interactions have counts.
 */
#include "students/StudentDetail.h"
#include "model/TextRules.h"

#include "interactions/BulkInteraction.h"
#include "model/Advising.h"
#include "model/Interaction.h"
#include "model/Student.h"
#include "platform/MailtoLink.h"

#include <algorithm>
#include <array>

namespace {

// The order must follow the StudentDetailSection values, since the enum value is used directly as
// the index.
constexpr std::array<QStringView, 6> sectionTitles{u"Overview",        u"Advising",      u"Interactions",
                                                   u"Degree progress", u"Study & leave", u"Placement"};

// Resolved and cancelled count as closed; every other status stays on the default Advising list.
bool isClosed(MatterStatus status)
{
    return status == MatterStatus::resolved || status == MatterStatus::cancelled;
}

} // namespace

QString studentDetailSectionTitle(StudentDetailSection section)
{
    // No bounds check: the section's value must be below 6.
    return sectionTitles[std::size_t(section)].toString();
}

std::optional<StudentDetailSection> studentDetailSectionFromTitle(QStringView title)
{
    // Matching is exact and case-sensitive, so "advising" gives nullopt.
    for (std::size_t i = 0; i < sectionTitles.size(); ++i) {
        if (sectionTitles[i] == title)
            return StudentDetailSection(i);
    }
    return std::nullopt;
}

const QList<StudentDetailSection>& allStudentDetailSections()
{
    // Built once on first call and returned by reference for the life of the program.
    static const QList<StudentDetailSection> all{
        StudentDetailSection::overview, StudentDetailSection::advising, StudentDetailSection::interactions,
        StudentDetailSection::degree,   StudentDetailSection::study,    StudentDetailSection::placement};
    return all;
}

std::optional<qsizetype> studentDetailSectionCount(const Student& student, StudentDetailSection section)
{
    switch (section) {
    case StudentDetailSection::advising:
        return student.openMatters().size();
    case StudentDetailSection::interactions:
        return student.interactions().size();
    default:
        return std::nullopt;
    }
}

QList<AdvisingMatter*> advisingTabMatters(const Student& student, bool includeClosed)
{
    QList<AdvisingMatter*> matters;
    for (AdvisingMatter* matter : student.matters()) {
        // Deleted matters are always left out; closed ones only when includeClosed is false.
        if (matter->isDeleted() || (!includeClosed && isClosed(matter->status())))
            continue;
        matters.append(matter);
    }
    // Newest opened date first; matters opened on the same date are ordered by id text so the
    // order is the same each time.
    std::sort(matters.begin(), matters.end(), [](const AdvisingMatter* a, const AdvisingMatter* b) {
        if (a->openedDate() != b->openedDate())
            return a->openedDate() > b->openedDate();
        return uuidTextLess(a->id(), b->id());
    });
    return matters;
}

QString advisingTabEmptyText(bool includeClosed)
{
    return includeClosed ? QStringLiteral("No matters") : QStringLiteral("No unresolved matters");
}

std::optional<QUrl> studentEmailURL(const Student& student)
{
    // Surrounding spaces are removed before the address is checked and made into a link.
    const QString address = student.hvEmailAddress().trimmed();
    if (!BulkInteraction::isUsableEmailAddress(address))
        return std::nullopt;
    const QUrl url = MailtoLink::forAddress(address);
    // An address that passes the usability check can still yield an invalid mailto URL; both cases
    // return nullopt.
    if (!url.isValid())
        return std::nullopt;
    return url;
}
