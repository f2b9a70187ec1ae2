#pragma once

// The sheet that creates or edits a student's placement plan. It copies the plan's values into its
// own fields when it opens (partners by id), lets the advisor change them freely and writes them
// into the plan only on Save (PlacementPlanEditing::save), closing on success; a failed save keeps
// the sheet open with the entered values and the store's error, and undoes what it wrote. Cancel
// writes nothing. The partner choices follow the store while the sheet is open; the heading says
// "Create placement plan" until the student has a plan.

#include "placements/PlacementPlanEditing.h"

#include <QDialog>
#include <QList>
#include <QUuid>

#include <optional>

class DisclosureGroup;
class GrowingTextEdit;
class ModelContext;
class OptionalDateField;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SheetFooter;
class UnreadableValueNotes;

class PlacementPlanEditorView : public QDialog {
    Q_OBJECT
public:
    // context must outlive the sheet.
    PlacementPlanEditorView(ModelContext& context, const QUuid& studentID, QWidget* parent = nullptr);

    const PlacementPlanDraft& fields() const { return m_fields; }
    std::optional<QString> saveError() const { return m_saveError; }
    QString heading() const;

    // The Save action.
    void save();

    // Controls, for tests and screenshots.
    QComboBox* kindPicker() const { return m_kind; }
    QComboBox* statusPicker() const { return m_status; }
    QLineEdit* targetTermField() const { return m_targetTerm; }
    GrowingTextEdit* interestsField() const { return m_interests; }
    GrowingTextEdit* preferencesField() const { return m_preferences; }
    QComboBox* confirmedPartnerPicker() const { return m_confirmed; }
    // The potential-partner group and its toggles (in the listed order); null and empty while no
    // partner is listed, when noPartnersLabel() shows instead.
    DisclosureGroup* potentialPartnersGroup() const { return m_potentialGroup; }
    QList<QCheckBox*> potentialPartnerToggles() const { return m_potentialToggles; }
    QLabel* noPartnersLabel() const { return m_noPartners; }
    OptionalDateField* confirmationDateField() const { return m_confirmationDate; }
    GrowingTextEdit* confirmationDetailsField() const { return m_confirmationDetails; }
    GrowingTextEdit* notesField() const { return m_notes; }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;
    QString errorText() const;

    QSize sizeHint() const override { return {580, 660}; }

private:
    // Refills the partner choices when the listed partners (or their names) changed.
    void refreshPartners();
    void updateHeading();
    void updatePotentialTitle();

    ModelContext& m_context;
    QUuid m_studentID;
    PlacementPlanDraft m_fields;
    std::optional<QString> m_saveError;
    // The partners listed last, as (id, name) pairs, to tell when a refill is needed.
    QList<std::pair<QUuid, QString>> m_listed;
    bool m_partnersShown = false;

    QLabel* m_heading = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_status = nullptr;
    QLineEdit* m_targetTerm = nullptr;
    GrowingTextEdit* m_interests = nullptr;
    GrowingTextEdit* m_preferences = nullptr;
    QComboBox* m_confirmed = nullptr;
    QWidget* m_potentialHost = nullptr;
    QVBoxLayout* m_potentialLayout = nullptr;
    DisclosureGroup* m_potentialGroup = nullptr;
    QList<QCheckBox*> m_potentialToggles;
    // The toggles as they come and go, one field: a click on any sets it.
    QButtonGroup* m_potentialButtons = nullptr;
    QLabel* m_noPartners = nullptr;
    OptionalDateField* m_confirmationDate = nullptr;
    GrowingTextEdit* m_confirmationDetails = nullptr;
    GrowingTextEdit* m_notes = nullptr;
    SheetFooter* m_footer = nullptr;
    UnreadableValueNotes* m_unreadable = nullptr;
};

// Presents the sheet for the student window-modal over parent and deletes it once closed.
PlacementPlanEditorView* openPlacementPlanEditor(QWidget* parent, ModelContext& context,
                                                 const QUuid& studentID);
