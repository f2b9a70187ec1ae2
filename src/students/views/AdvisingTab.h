#pragma once

#include <QUuid>
#include <QWidget>

class ModelContext;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The Advising tab of the student detail screen: the student's matters as cards, newest opened
// first, resolved and cancelled ones hidden unless "Include resolved and cancelled matters" is
// on, an empty state when none is listed, and "Add matter". The list is rebuilt at every change
// of the store; the toggle lives as long as the tab.
class StudentAdvisingView : public QWidget {
    Q_OBJECT
public:
    StudentAdvisingView(ModelContext& context, QUuid studentId, QWidget* parent = nullptr);

    bool includeClosed() const;
    void setIncludeClosed(bool include);

    // The titles of the listed matters' cards, in order (what the tab shows).
    QStringList listedMatterTitles() const;
    // The empty state's text while it is shown; empty otherwise.
    QString emptyText() const;
    QPushButton* addMatterButton() const { return m_add; }

    void refresh();

private:
    ModelContext& m_context;
    QUuid m_studentId;
    QPushButton* m_add;
    QCheckBox* m_includeClosed;
    QVBoxLayout* m_list;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyLabel = nullptr;
    QStringList m_titles;
};
