#pragma once

// What the board works out from the records the eligibility rules read: the judge, the students
// by name, their final terms and the states judged so far. Kept beside the context (and deleted
// with it) for as long as none of those records changes, so that a redraw after a card moved, or
// the board shown again, neither audits nor sorts anybody again.

#include "model/AcademicTerm.h"
#include "model/Enums.h"
#include "placements/PracticumPlanner.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <utility>

class ModelContext;
class Student;

class BoardMemo : public QObject {
public:
    using State = PracticumEligibility::State;

    // The memo of context, brought up to date.
    static BoardMemo& of(ModelContext& context);

    // With every catalog course and group of the store; null when they could not be fetched.
    std::shared_ptr<PracticumPlanner::EligibilityJudge> judge;
    QList<Student*> studentsByName;
    // The currently enrolled ones among them, in the same order.
    QList<Student*> enrolledByName;

    // The student's name as a sort key under the localized standard collator.
    QCollatorSortKey nameKey(const Student& student);
    // The names of the students graduating in term (a column's tooltip), made once per term.
    QString graduatingNames(AcademicTerm term, const QList<Student*>& graduating);
    std::optional<AcademicTerm> finalTerm(const Student* student, const QTimeZone& zone);
    // The state judge gives, remembered when judge is the memo's.
    State state(const Student& student, PracticumKind kind, AcademicTerm term,
                PracticumPlanner::EligibilityJudge* judge);

private:
    explicit BoardMemo(ModelContext* context);

    bool m_fresh = false;
    quint64 m_stamp = 0;
    QHash<const Student*, std::optional<AcademicTerm>> m_finalTerms;
    QHash<std::pair<const Student*, qint64>, State> m_states;
    QHash<const Student*, QCollatorSortKey> m_nameKeys;
    QHash<qint64, QString> m_graduatingNames;
};
