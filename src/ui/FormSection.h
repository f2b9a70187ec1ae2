#pragma once

#include <QList>
#include <QString>

class QFormLayout;
class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

// One section of a grouped editor form: a bold header, a rounded group of label–field rows and,
// when given, a caption under the group.
struct FormSection {
    QLabel* header = nullptr;
    QFrame* group = nullptr;
    QFormLayout* rows = nullptr;
    QLabel* footer = nullptr; // null without a footer

    // Appends a section to form (a sheet's form page layout).
    static FormSection add(QVBoxLayout* form, const QString& title, const QString& footer = {});

    // Gives the label columns of all sections the width of the widest label among them, so the
    // fields of one form line up from section to section. Call once the rows are added.
    static void alignLabelColumns(const QList<FormSection>& sections);
    // Aligns the label columns of every form layout in sheet's window each time sheet is shown
    // (the sections that add makes do so on their own).
    static void keepLabelColumnsAligned(QWidget* sheet);
};
