#pragma once

// A small store for placement tests: the seed catalog and requirement groups of "2025-2026" and
// "2024-2025", partners, and students built from two known records.
//
// - cleanStudent(): Marrisford, catalog year "2025-2026", expected to graduate on May 20, 2027
//   (final term Spring 2027). Eight courses completed with an A from Fall 2024 to Fall 2025,
//   VORN 5101 and VORN 5105 among them (24 credits), and three courses planned in Spring,
//   Summer and Fall 2026, so the plan reaches 33 credits in Fall 2026: a capstone is projected
//   eligible in Summer or Fall 2026, a co-op before Fall 2026.
// - reviewStudent(): Quellby, catalog year "2024-2025", expected to graduate on December 15,
//   2027 (final term Fall 2027), VORN 5101 and VORN 5106 completed with an A. Grades of that year
//   always need verification, so every judgement is "Needs review" and only the timing and
//   pairing rules decide.
//
// The context is saved after every record the world makes, so a test starts with nothing pending.

#include "model/ModelContext.h"
#include "model/Records.h"

#include "TempStore.h"

#include <memory>

class PlacementWorld {
public:
    PlacementWorld();
    ~PlacementWorld();

    ModelContext& context() { return *m_context; }
    // The store file, for a second look at what was saved.
    QString storePath() const { return m_store.path(); }
    bool isOpen() const { return m_context != nullptr; }

    Student* cleanStudent(const QString& firstName = QStringLiteral("Ana"),
                          const QString& lastName = QStringLiteral("Lima"));
    Student* reviewStudent(const QString& firstName = QStringLiteral("Ben"),
                           const QString& lastName = QStringLiteral("Okoro"));
    // An enrolled student with no course record at all (eligibility: the projection's sentence).
    Student* student(const QString& firstName, const QString& lastName,
                     const QString& status = QStringLiteral("Enrolled"));
    Partner* partner(const QString& name);
    CourseAttempt* attempt(Student* student, const QString& code, CourseAttemptStatus status,
                           const QString& term, const QString& grade = {});
    // A card saved in the store.
    PracticumPlacement* card(PracticumKind kind, const QString& term, Student* student = nullptr,
                             Partner* partner = nullptr, bool confirmed = false);

    // Every catalog course and requirement group of the store.
    QList<CatalogCourse*> catalog() const;
    QList<RequirementGroup*> groups() const;

    void save();

private:
    TempStore m_store;
    std::unique_ptr<ModelContext> m_context;
};
