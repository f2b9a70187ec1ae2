#pragma once

// What the practica planning board shows and decides, apart from its widgets: the window of
// three term columns, the cards of a column and their order, the suggested capstones that follow
// co-ops, the unassigned students of the panel, the texts of columns, rows and labels, the drag
// payloads and what a drop or an "Assign to term" does. Pure reads of the records passed in, on
// the main thread; nothing here writes. The board screen (placements/views/) holds the state and
// applies the outcomes through the card operations of placements/PracticumCards.h.

#include "model/AcademicTerm.h"
#include "model/Enums.h"
#include "placements/PracticumPlanner.h"

#include <QCollator>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <optional>

class Partner;
class PracticumPlacement;
class Student;

namespace PlanningBoard {

// --- The window of terms ---------------------------------------------------------------------

// The three terms shown, earliest first: they start windowOffset + 1 terms after the term that
// contains today (January–April spring, May–August summer, September–December fall), so at
// offset 0 the current term is never shown.
QList<AcademicTerm> visibleTerms(QDate today, qint64 windowOffset);
// "Summer 2027 – Spring 2028": the first and last visible terms joined by an en dash.
QString rangeText(const QList<AcademicTerm>& terms);
// "Current term", "Next term", "Past term" or "In <d> terms", counted from the term containing today.
QString relativeTermLabel(AcademicTerm term, QDate today);

// --- Cards -------------------------------------------------------------------------------------

// The board's card order: capstones first, then by the student's full name (localized standard
// order; a card without a student counts as "~"), then by the id's upper-case text.
bool cardOrder(const PracticumPlacement* a, const PracticumPlacement* b);
// The cards whose term text reads as term, in card order.
QList<PracticumPlacement*> cardsInTerm(const QList<PracticumPlacement*>& cards, AcademicTerm term);
// The same, with each student's name sort key (under the localized standard collator) taken
// from nameKey, for a caller that keeps them from one redraw to the next.
QList<PracticumPlacement*> cardsInTerm(const QList<PracticumPlacement*>& cards, AcademicTerm term,
                                       const std::function<QCollatorSortKey(const Student&)>& nameKey);
// How many cards no visible column shows (unreadable terms included).
qsizetype outsideWindowCount(const QList<PracticumPlacement*>& cards, const QList<AcademicTerm>& visible);
// "1 card is in terms outside this view. Use the arrows to see them." and the plural form.
QString outsideWindowText(qsizetype count);
// The cards whose stored term the load could not read (ModelContext::unreadableFields) and whose
// text shown in its place reads as no term, in card order: no window of columns ever shows them,
// so the board shows them below its columns, where the advisor opens each to set its term.
QList<PracticumPlacement*> cardsWithUnreadableTerm(const QList<PracticumPlacement*>& cards);
// "1 card has a term that can't be read. Edit a card to set its term." and the plural form.
QString unreadableTermText(qsizetype count);
// The co-op cards (confirmed or not) with a readable term whose next term is term, and whose
// student (if any) has no capstone card in any term, in the order of cards.
QList<PracticumPlacement*> suggestedCapstones(const QList<PracticumPlacement*>& cards, AcademicTerm term);
// The students with a capstone card among cards.
QSet<const Student*> studentsWithCapstones(const QList<PracticumPlacement*>& cards);
// suggestedCapstones among coops, whose students have no capstone when not in withCapstones
// (studentsWithCapstones of every card, worked out once for all the columns).
QList<PracticumPlacement*> suggestedCapstones(const QList<PracticumPlacement*>& coops, AcademicTerm term,
                                              const QSet<const Student*>& withCapstones);
// Whether card gives rise to a suggested capstone in a term outside the window.
bool hasSuggestionOutsideWindow(const PracticumPlacement& card, const QList<PracticumPlacement*>& cards,
                                const QList<AcademicTerm>& visible);
// Whether any card of cards does (in one pass).
bool anySuggestionOutsideWindow(const QList<PracticumPlacement*>& cards, const QList<AcademicTerm>& visible);
bool anySuggestionOutsideWindow(const QList<PracticumPlacement*>& cards, const QList<AcademicTerm>& visible,
                                const QSet<const Student*>& withCapstones);
// "Next term · 2 capstone · 1 co-op".
QString columnSubtitle(AcademicTerm term, QDate today, qsizetype capstones, qsizetype coops);
// The card's header text: "Confirmed Co-op", "Tentative Capstone", …
QString cardHeadline(const PracticumPlacement& card);
// What the card's accessibility label says: its headline, ": " and the title or "untitled project".
QString cardAccessibleName(const PracticumPlacement& card);

// --- Students and partners ---------------------------------------------------------------------

// Students by full name in localized standard order; equal names keep their order.
QList<Student*> studentsByName(const QList<Student*>& students);
// Partners by name in localized standard order; equal names keep their order.
QList<Partner*> partnersByName(const QList<Partner*>& partners);
// The students (in the order given) whose final term in zone is term.
QList<Student*> graduatingStudents(const QList<Student*>& students, AcademicTerm term, const QTimeZone& zone);
// "1 student has an expected graduation date in this term" and the plural form.
QString graduatingText(qsizetype count);
// The full name, and " — finishes <final term>" when an expected graduation date is set.
QString studentOptionTitle(const Student& student, const QTimeZone& zone);
// The partner's name, or "Untitled partner" when it is empty.
QString partnerTitle(const Partner& partner);

// The unassigned panel: the currently enrolled students (by name) without a card of kind in any
// term, narrowed by search (as typed) unless search is blank. When students already come in the
// order of studentsByName, pass inNameOrder: filtering keeps that order, so it is not sorted again.
QList<Student*> unassignedStudents(const QList<PracticumPlacement*>& cards, const QList<Student*>& students,
                                   PracticumKind kind, const QString& search, bool inNameOrder = false);
// "Finishes Fall 2027", or "Graduation date not set".
QString finishesText(const Student& student, const QTimeZone& zone);
// "Currently enrolled · 12 shown".
QString shownText(qsizetype count);
// "0 unassigned co-op students projected eligible", "1 unassigned capstone student projected eligible".
QString projectedText(qsizetype count, PracticumKind kind);
// "No unassigned students for this type." while search is empty as typed, else "No matching students.".
QString emptyPanelText(const QString& search);
// "Fall 2027 — Projected eligible": a term and the state text of an eligibility.
QString assignItemText(AcademicTerm term, PracticumEligibility::State state);

// --- Actions -----------------------------------------------------------------------------------

// What starting a card for a student in a term does ("Assign to term", or a student dropped on a
// column): refused with "<full name>: <explanation>" when the student is ineligible for kind in
// term (judged in the student's context, or by judge); otherwise none, and the editor opens. An
// eligibility that cannot be had (no context, a failed fetch) refuses nothing.
std::optional<QString> startRefusal(const Student& student, PracticumKind kind, AcademicTerm term,
                                    PracticumPlanner::EligibilityJudge* judge = nullptr);

// --- Drag and drop -----------------------------------------------------------------------------

enum class PayloadKind { student, card };

// A parsed drag payload: "student:" or "card:" and a record id.
struct Payload {
    PayloadKind kind = PayloadKind::card;
    QUuid id;

    friend bool operator==(const Payload&, const Payload&) = default;
};

// "student:<ID>" or "card:<ID>", the id as 36 upper-case characters.
QString payloadText(PayloadKind kind, const QUuid& id);
// Reads a payload: the text split at the first colon that follows a non-empty piece (empty pieces
// dropped), exactly two pieces, the word "student" or "card" (letter case counts) and the id as
// 36-character UUID text in either letter case (no braces). None for anything else.
std::optional<Payload> parsePayload(QStringView text);

// What a handled drop does.
struct DropOutcome {
    enum class Action {
        none,       // nothing changes and nothing is shown
        moveCard,   // move card to the dropped-on term
        openEditor, // open the editor for a new card of the kind for student in the term
        refuse,     // show message
    };
    Action action = Action::none;
    PracticumPlacement* card = nullptr;
    Student* student = nullptr;
    QString message;
};

// The outcome of text dropped on the column of term while the panel's kind was kind, looked up in
// the board's cards and students as they are now. A card already in that term, a student who is
// not currently enrolled or already has a card of kind, and anything unreadable give none.
DropOutcome dropOutcome(QStringView text, AcademicTerm term, PracticumKind kind,
                        const QList<PracticumPlacement*>& cards, const QList<Student*>& students,
                        PracticumPlanner::EligibilityJudge* judge = nullptr);

// The refusal hint of the column of term under a drag: the explanation when the dragged student
// (for kind), or else the dragged card's student (for the card's kind), is ineligible there,
// judged in the student's context (or by judge); none otherwise. Only eligibility is looked at.
std::optional<QString> refusalHint(const std::optional<QUuid>& draggingStudentID,
                                   const std::optional<QUuid>& draggingID, AcademicTerm term,
                                   PracticumKind kind, const QList<PracticumPlacement*>& cards,
                                   const QList<Student*>& students,
                                   PracticumPlanner::EligibilityJudge* judge = nullptr);

} // namespace PlanningBoard
