#pragma once

#include <QWidget>

class QFormLayout;
class QLabel;

// One titled section of an editor's grouped form: the title in bold, the rows in a framed group,
// and an optional note under the group. Every editor sheet draws its sections with it, so they
// read alike.
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(const QString& title, const QString& note = {}, QWidget* parent = nullptr);

    QString title() const;
    // The section's rows: a label column and a field column (a row without a label spans both).
    QFormLayout* rows() const { return m_rows; }
    // The note under the group; null when the section has none.
    QLabel* note() const { return m_note; }

    // Gives the label columns of all sections the width of the widest label among them, so the
    // fields of one form line up from section to section. Call once the rows are added.
    static void alignLabelColumns(const QList<FormSection*>& sections);

private:
    QLabel* m_title;
    QFormLayout* m_rows;
    QLabel* m_note = nullptr;
};
