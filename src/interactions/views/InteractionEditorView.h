#pragma once

// The sheet that adds an interaction to a student or edits one. It edits only its copy of the
// draft; Save hands the draft to saveInteraction() and closes the sheet (accepted) on success,
// or shows "Unable to save interaction. " with the error's text and keeps every edit. Cancel
// closes it (rejected) and writes nothing. A live preview, redrawn every 60 seconds, says how
// the entry counts for contact monitoring. Only the student's own matters can be linked; a link
// to a matter that is no longer available is reported, never dropped silently.

#include "interactions/ContactQualification.h"
#include "interactions/InteractionEditing.h"
#include "ui/ErrorRow.h"
#include "ui/FormSection.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>

class AdvisingMatter;
class DateTimeField;
class ModelContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class StatusBadge;
class UnreadableValueNotes;

class SheetFooter;

class GrowingTextEdit;

class InteractionEditorView : public QDialog {
    Q_OBJECT
public:
    // context: the open store's main context; it must outlive the sheet. The draft's isNew
    // decides between "Add Interaction" and "Edit Interaction".
    InteractionEditorView(const QUuid& studentID, const InteractionDraft& draft, ModelContext* context,
                          QWidget* parent = nullptr);

    const InteractionDraft& draft() const { return m_draft; }
    QUuid studentID() const { return m_studentID; }
    std::optional<QString> saveError() const { return m_saveError; }

    // The Save action.
    void save();
    // Drops from the draft every linked id that is not one of the available matters.
    void removeUnavailableLinks();

    // The student's live matters in title order, and the draft's links outside them.
    QList<AdvisingMatter*> availableMatters() const;
    QSet<QUuid> unavailableMatterIDs() const;

    // The verdict the preview shows, as of its last redraw.
    ContactQualification shownQualification() const { return m_shownQualification; }
    // Redraws the preview at the clock's current time (the 60-second schedule calls this).
    void refreshPreview();
    // Replaces the clock read by the preview and by Save (tests).
    void setClock(std::function<QDateTime()> clock);
    QTimer* previewTimer() { return &m_previewTimer; }

    QLineEdit* subjectEdit() const { return m_subject; }
    DateTimeField* dateEdit() const { return m_date; }
    QComboBox* kindPicker() const { return m_kind; }
    QComboBox* directionPicker() const { return m_direction; }
    QComboBox* outcomePicker() const { return m_outcome; }
    StatusBadge* previewBadge() const { return m_badge; }
    // The meeting-summary section's group of rows (its title shows and hides with it).
    QWidget* meetingSummarySection() const;
    GrowingTextEdit* meetingSummaryEdit() const { return m_meetingSummary; }
    GrowingTextEdit* notesEdit() const { return m_notes; }
    QCheckBox* placementToggle() const { return m_placement; }
    QList<QCheckBox*> matterToggles() const { return m_matterToggles; }
    QLabel* noMattersLabel() const { return m_noMatters; }
    QLabel* unavailableWarning() const { return m_unavailableWarning; }
    QPushButton* removeUnavailableButton() const { return m_removeUnavailable; }
    ErrorRow* errorRow() const;
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;

    // Opens with the cursor at the end of Subject, its text not selected (a dialog would select
    // it, and the next key would replace it).
    void setVisible(bool visible) override;

private:
    void refreshMatters();
    void refreshUnavailable();
    void showSaveError();
    void showMeetingSection();

    QPointer<ModelContext> m_context;
    QUuid m_studentID;
    InteractionDraft m_draft;
    std::optional<QString> m_saveError;
    std::function<QDateTime()> m_clock;
    QTimer m_previewTimer;
    ContactQualification m_shownQualification = ContactQualification::scheduled;

    QLineEdit* m_subject;
    DateTimeField* m_date;
    QComboBox* m_kind;
    QComboBox* m_direction;
    QComboBox* m_outcome;
    StatusBadge* m_badge;
    FormSection m_meetingSection;
    GrowingTextEdit* m_meetingSummary;
    GrowingTextEdit* m_notes;
    QCheckBox* m_placement;
    QLabel* m_noMatters;
    QWidget* m_matterList;
    QVBoxLayout* m_matterLayout;
    QList<QCheckBox*> m_matterToggles;
    QLabel* m_unavailableWarning;
    QPushButton* m_removeUnavailable;
    SheetFooter* m_footer;
    UnreadableValueNotes* m_unreadable;
};

// Presents the sheet for a new interaction of studentID dated now, window-modal over parent,
// and deletes it once closed. context must outlive the sheet.
InteractionEditorView* openNewInteractionEditor(QWidget* parent, ModelContext& context,
                                                const QUuid& studentID, const QDateTime& now);
