#include "PlacementWorld.h"

#include "model/CatalogSeed.h"

#include <QTimeZone>

namespace {

QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), QTimeZone::systemTimeZone());
}

} // namespace

PlacementWorld::PlacementWorld()
    : m_context(m_store.open())
{
    if (!m_context)
        return;
    for (const QString& year : {QStringLiteral("2025-2026"), QStringLiteral("2024-2025")}) {
        for (auto& course : makeSeedCatalogCourses(year))
            m_context->insert(std::move(course));
        seedRequirementGroupsForYear(*m_context, year);
    }
    save();
}

PlacementWorld::~PlacementWorld() = default;

Student* PlacementWorld::student(const QString& firstName, const QString& lastName, const QString& status)
{
    auto* s = m_context->create<Student>();
    s->setFirstName(firstName);
    s->setLastName(lastName);
    s->setStudentStatus(status);
    save();
    return s;
}

Student* PlacementWorld::cleanStudent(const QString& firstName, const QString& lastName)
{
    Student* s = student(firstName, lastName);
    s->setLocation(QStringLiteral("Marrisford"));
    s->setCatalogYear(QStringLiteral("2025-2026"));
    s->setExpectedGraduationDate(day(2027, 5, 20));
    using S = CourseAttemptStatus;
    const QString a = QStringLiteral("A");
    attempt(s, QStringLiteral("VORN 5101"), S::completed, QStringLiteral("Fall 2024"), a);
    attempt(s, QStringLiteral("VORN 5105"), S::completed, QStringLiteral("Fall 2024"), a);
    attempt(s, QStringLiteral("VORN 6201"), S::completed, QStringLiteral("Spring 2025"), a);
    attempt(s, QStringLiteral("VORN 6202"), S::completed, QStringLiteral("Spring 2025"), a);
    attempt(s, QStringLiteral("VORN 6205"), S::completed, QStringLiteral("Summer 2025"), a);
    attempt(s, QStringLiteral("VORN 6240"), S::completed, QStringLiteral("Summer 2025"), a);
    attempt(s, QStringLiteral("VORN 6220"), S::completed, QStringLiteral("Fall 2025"), a);
    attempt(s, QStringLiteral("VORN 6355"), S::completed, QStringLiteral("Fall 2025"), a);
    attempt(s, QStringLiteral("VORN 6335"), S::planned, QStringLiteral("Spring 2026"));
    attempt(s, QStringLiteral("VORN 6350"), S::planned, QStringLiteral("Summer 2026"));
    attempt(s, QStringLiteral("VORN 7701"), S::planned, QStringLiteral("Fall 2026"));
    save();
    return s;
}

Student* PlacementWorld::reviewStudent(const QString& firstName, const QString& lastName)
{
    Student* s = student(firstName, lastName);
    s->setLocation(QStringLiteral("Quellby campus"));
    s->setCatalogYear(QStringLiteral("2024-2025"));
    s->setExpectedGraduationDate(day(2027, 12, 15));
    attempt(s, QStringLiteral("VORN 5101"), CourseAttemptStatus::completed, QStringLiteral("Fall 2024"),
            QStringLiteral("A"));
    attempt(s, QStringLiteral("VORN 5106"), CourseAttemptStatus::completed, QStringLiteral("Fall 2024"),
            QStringLiteral("A"));
    save();
    return s;
}

Partner* PlacementWorld::partner(const QString& name)
{
    auto* p = m_context->create<Partner>(name);
    save();
    return p;
}

CourseAttempt* PlacementWorld::attempt(Student* student, const QString& code, CourseAttemptStatus status,
                                       const QString& term, const QString& grade)
{
    auto* a = m_context->create<CourseAttempt>(code, QString(), term, Decimal(3), status);
    a->setGrade(grade);
    a->setStudent(student);
    save();
    return a;
}

PracticumPlacement* PlacementWorld::card(PracticumKind kind, const QString& term, Student* student,
                                         Partner* partner, bool confirmed)
{
    auto* c = m_context->create<PracticumPlacement>(kind, term);
    c->setStudent(student);
    c->setPartner(partner);
    c->setIsConfirmed(confirmed);
    save();
    return c;
}

QList<CatalogCourse*> PlacementWorld::catalog() const
{
    return m_context->fetchOrEmpty<CatalogCourse>();
}

QList<RequirementGroup*> PlacementWorld::groups() const
{
    return m_context->fetchOrEmpty<RequirementGroup>();
}

void PlacementWorld::save()
{
    if (!m_context->save())
        qWarning("the placement world could not be saved");
}
