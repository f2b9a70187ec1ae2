#pragma once

// The rows of the Students screen's directory list: a list model over the filtered students and
// the delegate that draws each row (avatar, name, subtitle, open-task count, timing flag, status
// and contact badges). Rows compute the contact status and open tasks afresh at every drawing,
// at the moment of the screen's last tick.

#include <QAbstractListModel>
#include <QDateTime>
#include <QStyledItemDelegate>

class Student;

class StudentDirectoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { StudentRole = Qt::UserRole + 1, IdRole };

    explicit StudentDirectoryModel(QObject* parent = nullptr);

    // Replaces the rows (the records stay owned by their context) and the moment they show; the
    // contact threshold setting is read here once, not on every row paint.
    void setStudents(const QList<Student*>& students, const QDateTime& now);
    const QList<Student*>& students() const { return m_students; }
    QDateTime now() const { return m_now; }
    int thresholdMonths() const { return m_thresholdMonths; }
    // The row of the student with this id, or -1.
    int rowOf(const QUuid& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Student*> m_students;
    QDateTime m_now;
    int m_thresholdMonths = 3;
};

// What a row shows, computed from the student at a moment; for drawing and for tests.
struct StudentDirectoryRowContent {
    QString name;
    QString subtitle;  // empty: no subtitle line
    QString taskCount; // empty: no count
    bool timingNeedsReview = false;
    QString statusText;  // the trimmed status, or "Status not recorded"
    QString contactText; // empty for a graduated or withdrawn student

    static StudentDirectoryRowContent of(const Student& student, const QDateTime& now, int thresholdMonths);
};

class StudentDirectoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The help text under pos (in the view's coordinates): "Timing needs review" over the
    // timing flag of a row that shows it, empty elsewhere.
    QString helpTextAt(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& pos) const;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
