#pragma once

// What the student detail screen derives from one student: its tabs and their count badges,
// the matters its Advising tab lists, and the student's e-mail link.

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

class AdvisingMatter;
class Student;

// The tabs of the detail screen, in the order of the tab row.
enum class StudentDetailSection { overview, advising, interactions, degree, study, placement };

// "Overview", "Advising", "Interactions", "Degree progress", "Study & leave", "Placement".
QString studentDetailSectionTitle(StudentDetailSection section);
// The section with exactly this title, or none.
std::optional<StudentDetailSection> studentDetailSectionFromTitle(QStringView title);
// Every section in tab-row order.
const QList<StudentDetailSection>& allStudentDetailSections();

// The number a tab's badge counts: open matters for Advising, every interaction (bulk and
// scheduled included) for Interactions; none for the tabs without a badge. A badge is drawn
// only for a count of 1 or more.
std::optional<qsizetype> studentDetailSectionCount(const Student& student, StudentDetailSection section);

// The Advising tab's matters: the student's matters, without resolved and cancelled ones unless
// includeClosed, the latest opened first and ties by the id's upper-case text, lower first.
QList<AdvisingMatter*> advisingTabMatters(const Student& student, bool includeClosed);
// The Advising tab's empty text: "No unresolved matters", or "No matters" with includeClosed.
QString advisingTabEmptyText(bool includeClosed);

// The "mailto:" link of the student's address trimmed of whitespace and newlines, or none when
// the trimmed address is not a usable e-mail address (empty; a space, comma or semicolon; not
// exactly one "@" with text on both sides).
std::optional<QUrl> studentEmailURL(const Student& student);
