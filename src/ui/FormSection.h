#pragma once

#include <QString>

class QFormLayout;
class QFrame;
class QLabel;
class QVBoxLayout;

// One section of a grouped editor form: a bold header, a rounded group of label–field rows and,
// when given, a caption under the group.
struct FormSection {
    QLabel* header = nullptr;
    QFrame* group = nullptr;
    QFormLayout* rows = nullptr;
    QLabel* footer = nullptr; // null without a footer

    // Appends a section to form (a sheet's form page layout).
    static FormSection add(QVBoxLayout* form, const QString& title, const QString& footer = {});
};
