#pragma once

// What the degree screens show of a degree audit result: the labels and tones of requirement
// statuses and evidence levels, the bars of the two progress charts, the figures of a requirement
// card, and the texts of the degree screen's header and "Credits and GPA" box. Pure functions of
// their arguments, recomputed at every drawing; colours are named by tone here and resolved
// against the palette by the views.

#include "audit/DegreeAuditResult.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Student;

// The colour a status, an evidence level or a chart bar is drawn in. secondary is the dimmed
// text colour of the palette; the pies also draw it faded (see ProgressSummary).
enum class ProgressTone { green, berry, blue, secondary, red };

namespace DegreeProgress {

// Requirement status colours: complete green, unverified berry, underway blue, planned and
// remaining secondary, not met red. The title is title(status).
ProgressTone statusTone(RequirementStatus status);

// The evidence badge of an audit item: "Completed" and "Exempt" green, "Unverified" berry,
// "In progress" blue, "Planned" secondary.
QString evidenceTitle(AuditProgress progress);
ProgressTone evidenceTone(AuditProgress progress);

// ---- Charts ----

// One bar of the "Credits by evidence" chart; the label is also its identity.
struct CreditBar {
    QString label;
    Decimal value;
    ProgressTone tone;
};
// Always four: Completed, Unverified, In progress, Planned, with the result's credits.
QList<CreditBar> creditBars(const DegreeAuditResult& result);

// One bar of the "Requirement statuses" chart.
struct StatusBar {
    RequirementStatus status;
    qsizetype count;
};
// Always five, in the order complete, unverified, underway, planned, remaining (not met has no
// bar): how many requirements of the result have that status. A count of 0 keeps its bar.
QList<StatusBar> statusBars(const DegreeAuditResult& result);

// ---- Requirement card ----

// The card shows no verified completion: the catalog was assumed, the status is unverified, or
// any item (not only the first neededCount) is ambiguous.
bool isCompletionWithheld(const RequirementResult& result, bool catalogAssumed);
// The verified-completion meter's fraction, 0 to 1: 0 while withheld; otherwise the completed
// and exempt items among the first neededCount items after a stable sort by progress, divided by
// neededCount (a count below 1 counts as 1).
double verifiedFraction(const RequirementResult& result, bool catalogAssumed);
// fraction × 100 rounded to the nearest integer, halves away from zero.
int roundedPercent(double fraction);
// "1 course required", "0 courses required", "3 courses required".
QString coursesRequiredText(qint64 neededCount);
// "<percent>% verified completion · <completed credits> completed evidence credits".
QString completionCaption(const RequirementResult& result, bool catalogAssumed);
// The meter's accessibility value: "Unverified; completion fill withheld" while withheld,
// otherwise "<percent> percent".
QString meterAccessibleValue(const RequirementResult& result, bool catalogAssumed);

// The second line of an evidence row: "<credits> credits", then " · <term>" when the term is set.
QString itemDetailText(const AuditItem& item);

// ---- Degree screen header ----

// "MS Health Informatics · " and the concentration the audit applied.
QString programLine(const DegreeAuditResult& result);
// "Campus: <campus> · Audit catalog: <year or Unavailable>", then " (not applied)" while the
// catalog was assumed.
QString auditCatalogLine(const Student& student, const DegreeAuditResult& result);
// "Expected graduation: <Mmm d, yyyy or —>. Dates are not changed automatically."
QString expectedGraduationLine(const Student& student);

// ---- "Credits and GPA" box ----

// "Minimum 33 credit hours".
QString minimumCreditsLine();
// "<completed> completed credits with grade/approval evidence".
QString completedCreditsLine(const DegreeAuditResult& result);
// "Unverified: <u> · Underway: <i> · Planned: <p>".
QString creditBreakdownLine(const DegreeAuditResult& result);
// "GPA: <gpa or Not recorded> · Minimum 3".
QString gpaLine(const Student& student);
// The imported total, or "Not recorded".
QString importedCreditsText(const DegreeAuditResult& result);
// completed + unverified credits.
QString calculatedEarnedText(const DegreeAuditResult& result);

// How the imported credit total compares with the calculated one (numeric equality, no
// tolerance).
struct CreditComparison {
    enum class Kind { noImportedTotal, agree, discrepancy };
    Kind kind;
    QString text;
};
CreditComparison creditComparison(const DegreeAuditResult& result);

} // namespace DegreeProgress
