#include "StudentListFixture.h"

#include "model/ModelContext.h"
#include "model/Student.h"

namespace studentlist {

namespace {

QDateTime utc(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

Student* add(ModelContext& ctx, int number)
{
    auto s = std::make_unique<Student>();
    s->setId(fixtureID(number));
    s->setLocalCreated(utc(2024, 8, 1, 9, 0, number));
    s->setLocalModified(utc(2025, 2, 1, 10, 0, number));
    return ctx.insert(std::move(s));
}

} // namespace

QUuid fixtureID(int number)
{
    return QUuid::fromString(
        QStringLiteral("5a7d0c1e-0000-4000-8000-%1").arg(number, 12, 10, QLatin1Char('0')));
}

QList<Student*> insertFixture(ModelContext& ctx)
{
    QList<Student*> out;

    Student* ada = add(ctx, 1);
    ada->setMsItemID(QStringLiteral("101"));
    ada->setTitle(QStringLiteral("H00000001"));
    ada->setFirstName(QStringLiteral("Ada"));
    ada->setLastName(QStringLiteral("Lovelace"));
    ada->setHvEmailAddress(QStringLiteral("ada.lovelace@example.edu"));
    ada->setStartTerm(QStringLiteral("Fall 2024"));
    ada->setExpectedGraduationDate(utc(2026, 5, 15, 16));
    ada->setTotalCreditsEarned(Decimal(18));
    ada->setLocation(QStringLiteral("Marrisford, ON"));
    ada->setGpa(Decimal::fromText(QStringLiteral("3.5")));
    ada->setStudentStatus(QStringLiteral("Enrolled"));
    ada->setCoursesTaken(QStringLiteral("VORN 5101; VORN 5102"));
    ada->setDisplayName(QStringLiteral("Lovelace, Ada"));
    ada->setFirstSemester(QStringLiteral("Fall 2024"));
    ada->setCoopInterested(true);
    ada->setSupportRequested(QStringLiteral("Needs a \"quiet\" room"));
    ada->setMsModified(utc(2025, 1, 2, 3, 4, 5));
    ada->setMsCreated(utc(2024, 8, 1, 12));
    ada->setMsCreatedBy(QStringLiteral("Registrar"));
    ada->setMsModifiedBy(QStringLiteral("Registrar"));
    ada->setCatalogYear(QStringLiteral("2024-2025"));
    ada->setInterestsRaw(QStringLiteral("Clinical informatics,Telehealth & remote monitoring"));
    ada->setCapstoneTitle(QStringLiteral("Sepsis alerts"));
    ada->setPreceptor(QStringLiteral("Dr. Chen"));
    ada->setTimelineReviewReason(
        QStringLiteral("Jan 5, 2025: Planned terms changed.\nFeb 2, 2025: Leave approved."));
    out.append(ada);

    Student* grace = add(ctx, 2);
    grace->setTitle(QStringLiteral("H00000002"));
    grace->setFirstName(QStringLiteral("Grace"));
    grace->setLastName(QStringLiteral("Hopper"));
    grace->setHvEmailAddress(QStringLiteral("grace.hopper@example.edu"));
    grace->setCoopInterested(false);
    grace->setGraduationDate(utc(2025, 12, 19, 17, 30));
    grace->setStudentStatus(QStringLiteral("Graduated"));
    out.append(grace);

    Student* anita = add(ctx, 3);
    anita->setMsItemID(QStringLiteral("103"));
    anita->setTitle(QStringLiteral("H00000003"));
    anita->setFirstName(QStringLiteral("Anita"));
    anita->setLastName(QStringLiteral("Hopper"));
    anita->setHvEmailAddress(QStringLiteral("anita.hopper@example.edu"));
    anita->setGpa(Decimal::fromText(QStringLiteral("3.25")));
    out.append(anita);

    // Two students with the same names, inserted against the order of their ids.
    for (int number : {5, 4}) {
        Student* lee = add(ctx, number);
        lee->setMsItemID(QStringLiteral("10%1").arg(number));
        lee->setTitle(QStringLiteral("H0000000%1").arg(number));
        lee->setFirstName(QStringLiteral("Min"));
        lee->setLastName(QStringLiteral("Lee"));
        lee->setDisplayName(QStringLiteral("Lee, Min"));
        lee->setHvEmailAddress(QStringLiteral("min.lee%1@example.edu").arg(number));
        out.append(lee);
    }

    Student* rosa = add(ctx, 6);
    rosa->setMsItemID(QStringLiteral("106"));
    rosa->setFirstName(QStringLiteral("Rosa"));
    rosa->setLastName(QStringLiteral("de la Cruz"));
    rosa->setTotalCreditsEarned(Decimal::fromText(QStringLiteral("0.25")));
    out.append(rosa);

    Student* solo = add(ctx, 7);
    solo->setMsItemID(QStringLiteral("107"));
    solo->setFirstName(QStringLiteral("Solo"));
    solo->setDisplayName(QStringLiteral("Solo"));
    out.append(solo);

    Student* wei = add(ctx, 8);
    wei->setMsItemID(QStringLiteral("108"));
    wei->setFirstName(QStringLiteral("Wei"));
    wei->setLastName(QStringLiteral("Zhang"));
    wei->setHvEmailAddress(QStringLiteral("wei.zhang@example.edu"));
    out.append(wei);

    Student* zoe = add(ctx, 9);
    zoe->setMsItemID(QStringLiteral("109"));
    zoe->setFirstName(QStringLiteral("Zo\u00EB"));
    zoe->setLastName(QStringLiteral("O'Brien, Jr."));
    zoe->setPreferredName(QStringLiteral("Z"));
    zoe->setReasonForWithdrawal(QStringLiteral("Moved, \"temporarily\""));
    zoe->setSupportRequested(QStringLiteral("Line one\nLine two"));
    zoe->setMsCreatedBy(QStringLiteral("Lee, Min"));
    out.append(zoe);

    return out;
}

} // namespace studentlist
