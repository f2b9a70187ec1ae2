#pragma once

#include "calendar/CalendarReconciliation.h"

#include <QDialog>

class AcademicEventReviewRow;
class QLabel;
class QPushButton;
class SearchField;
class SheetFooter;

// The sheet in which the advisor reviews a list of academic dates before it is saved: which dates
// to display, corrected descriptions and days, with the reconciliation's notes beside the dates they
// concern. It edits its own copy of the list; "Save selection" (the default button) asks the screen
// to save it, and "Cancel" or Escape closes it without saving. There is no way to delete a date:
// clearing its check box hides it.
// Not a SheetFrame: the filter and the selection buttons stay above the list, which scrolls alone.
class AcademicCalendarReview : public QDialog {
    Q_OBJECT
public:
    explicit AcademicCalendarReview(const CalendarReconciliation::Review& review, QWidget* parent = nullptr);

    // The list as edited, in its order (hidden rows included).
    QList<AcademicEvent> events() const;
    const QHash<QUuid, QString>& notes() const { return m_notes; }

    // Select or clear every date, including those the filter hides.
    void selectAll();
    void clearAll();

    SearchField* filterField() const { return m_filter; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QPushButton* clearAllButton() const { return m_clearAll; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* cancelButton() const;
    QPushButton* saveButton() const;
    const QList<AcademicEventReviewRow*>& rows() const { return m_rows; }
    // The rows the filter shows.
    QList<AcademicEventReviewRow*> visibleRows() const;

signals:
    void saveRequested();

private:
    void applyFilter(const QString& search);
    void updateCount();
    void setAllSelected(bool selected);

    QHash<QUuid, QString> m_notes;
    SearchField* m_filter;
    QPushButton* m_selectAll;
    QPushButton* m_clearAll;
    QLabel* m_count;
    QList<AcademicEventReviewRow*> m_rows;
    SheetFooter* m_footer;
    bool m_bulkChange = false;
};
