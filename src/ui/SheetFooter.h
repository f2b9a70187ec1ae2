#pragma once

#include <QWidget>

class ErrorRow;
class QPushButton;

// The footer of an editor sheet, under the scrolling form: a divider, then the error row
// (hidden while there is no message) above the button row, which holds an optional "Delete"
// in red at the leading edge, then "Cancel" and the default button "Save" at the trailing
// edge. Return presses Save. The sheet connects saveRequested() (never Save's own clicked()),
// Cancel and Delete to its own actions.
class SheetFooter : public QWidget {
    Q_OBJECT
public:
    enum class Deletion { none, offered };

    // sheet: the dialog the footer belongs to; it becomes the footer's parent at once, so that
    // "Save" is the dialog's default button from the start. sideMargin: the space left and
    // right of the error row and the buttons, matching the sheet's heading.
    explicit SheetFooter(QWidget* sheet, Deletion deletion = Deletion::none, int sideMargin = 16);

    // "Delete", or null when the sheet offers no deletion.
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }
    ErrorRow* errorRow() const { return m_error; }

    // Shows message in the error row; an empty message hides the row.
    void setError(const QString& message);
    // The message shown, or empty while the row is hidden.
    QString error() const;

signals:
    // Save was pressed (a click, Space, Return) and the sheet may save: every date field of the
    // sheet shows the value it holds. When one still showed text it refused, that field now
    // shows its kept value and has the focus, its hint says why, and nothing is emitted
    // (DateTimeField::typedDatesTaken).
    void saveRequested();

private:
    QWidget* m_sheet;
    ErrorRow* m_error;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel;
    QPushButton* m_save;
};
