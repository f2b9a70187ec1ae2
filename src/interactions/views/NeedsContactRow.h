#pragma once

// One student of the Needs Contact lists, drawn as a link that opens the student: the name, the
// location and status, and for an overdue student the last qualifying contact on the left; the
// state badge, and for an overdue student the due date and "Log contact" on the right. A click,
// or Return, Enter or Space while it has the focus, activates it; "Log contact" is a button of
// its own and does not open the student. A row below another in its list draws a hairline above
// itself.

#include "interactions/ContactStatus.h"

#include <QUuid>
#include <QWidget>

class QPushButton;
class Student;

class NeedsContactRow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { overdue, paused };

    NeedsContactRow(const Student& student, const ContactStatus& status, Kind kind,
                    QWidget* parent = nullptr);

    QUuid studentID() const { return m_studentID; }
    Kind kind() const { return m_kind; }
    // The "Log contact" button; null on a paused row.
    QPushButton* logButton() const { return m_log; }
    // The texts the row shows, left column first.
    QStringList shownTexts() const;

signals:
    void activated(const QUuid& studentID);
    void logRequested(const QUuid& studentID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QUuid m_studentID;
    Kind m_kind;
    QPushButton* m_log = nullptr;
    bool m_hovered = false;
};
