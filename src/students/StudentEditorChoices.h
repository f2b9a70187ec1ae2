#pragma once

// The rows of the student editor's three pickers. Each row shows a text and stands for a value
// of the draft; the lists are rebuilt from the current draft and the current catalog, so a value
// the catalog does not offer is still shown and kept until the advisor picks another row.

#include <QList>
#include <QString>
#include <QStringList>

class CatalogCourse;
class RequirementGroup;

struct PickerRow {
    QString text;  // what the row shows
    QString value; // the draft value it stands for

    friend bool operator==(const PickerRow&, const PickerRow&) = default;
};

// "Enrolled", "Graduated", "Withdrew": the statuses the status picker always offers.
const QStringList& standardStudentStatuses();

// "Not recorded" (the empty text); the draft's status followed by " (existing)" when it is not
// empty and not exactly a standard status; then the standard statuses.
QList<PickerRow> studentStatusChoices(const QString& draftStatus);

// The distinct non-empty catalog years of the courses, untrimmed, in character-code order.
QStringList catalogYearOptions(const QList<CatalogCourse*>& courses);
// "Not selected" (the empty text); the draft's year followed by " (no catalog)" when it is not
// empty and no course has it; then the options.
QList<PickerRow> catalogYearChoices(const QString& draftYear, const QStringList& options);

// The distinct concentrations of the requirement groups (an empty one included) with
// "No concentration" added, in character-code order.
QStringList concentrationOptions(const QList<RequirementGroup*>& groups);
// "No concentration"; the draft's concentration itself when it is not empty and not among the
// options; then the options other than "No concentration".
QList<PickerRow> concentrationChoices(const QString& draftConcentration, const QStringList& options);
