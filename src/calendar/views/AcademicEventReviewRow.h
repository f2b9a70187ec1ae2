#pragma once

#include "calendar/AcademicEvent.h"

#include <QWidget>

class DateTimeField;
class LinkButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// One date of the review sheet: a check box with its title, the reconciliation's note in orange
// when it has one, a collapsed "Edit event" group (description, day, official source) and a caption
// with its day, category and region. The row keeps its own copy of the date; every change to it is
// reported with changed(), and the caption follows at once. Edits never touch the originals that the
// import recorded, which is how the next import recognises them.
class AcademicEventReviewRow : public QWidget {
    Q_OBJECT
public:
    AcademicEventReviewRow(const AcademicEvent& event, const QString& note, QWidget* parent = nullptr);

    const AcademicEvent& event() const { return m_event; }
    void setSelected(bool selected);

    // Opens or closes "Edit event".
    void setEditing(bool open);
    bool isEditing() const;

    QCheckBox* checkBox() const { return m_check; }
    QLabel* noteLabel() const { return m_note; } // null without a note
    QToolButton* editToggle() const { return m_toggle; }
    QLabel* captionLabel() const { return m_caption; }
    // The editor's fields; null until "Edit event" is first opened.
    QLineEdit* descriptionField() const { return m_description; }
    DateTimeField* dateField() const { return m_date; }
    LinkButton* sourceLink() const { return m_source; }

signals:
    void changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildEditor();
    void refreshCaption();
    void applyColors();

    AcademicEvent m_event;
    QCheckBox* m_check;
    QLabel* m_note = nullptr;
    QToolButton* m_toggle;
    QWidget* m_editor = nullptr;
    QLineEdit* m_description = nullptr;
    DateTimeField* m_date = nullptr;
    LinkButton* m_source = nullptr;
    QLabel* m_caption;
};
