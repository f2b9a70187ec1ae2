#pragma once

#include "matters/views/MatterEditorView.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class MatterCard;
class ModelContext;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The Advising tab of the student detail screen: the student's matters as matter cards (without
// student links), newest opened first, resolved and cancelled ones hidden unless "Include resolved
// and cancelled matters" is on, an empty state when none is listed, and "Add matter", which opens
// the matter editor for this student. The list follows the store at every change; the toggle
// lives as long as the tab.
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
    // The listed matters' cards, in order.
    QList<MatterCard*> cards() const;
    // Opens the matter editor for a new matter of this student (category "Other").
    void addMatter();
    MatterEditorView* matterSheet() const { return m_sheet; }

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
    QHash<QUuid, MatterCard*> m_cards;
    QPointer<MatterEditorView> m_sheet;
    void scheduleTabOrder();
};
