#pragma once

// The sheet "Capstone Details" of one student: capstone title, preceptor, host partner and one
// capstone document. It edits its own copy of these values (CapstoneDraft) and writes them into
// the student only on Save (CapstoneDetails::save), closing on success; Cancel leaves the student
// as it was. A failed save keeps the sheet open with the entered values and the store's error, and
// the student as it was before. A refused document (unreadable, empty, larger than 25 MB) is
// reported in the document section and leaves the attached one in place.

#include "placements/CapstoneDetails.h"

#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QUuid>

#include <optional>

class ErrorRow;
class ModelContext;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SheetFooter;
class UnreadableValueNotes;

class CapstoneDetailsView : public QDialog {
    Q_OBJECT
public:
    // context must outlive the sheet.
    CapstoneDetailsView(ModelContext& context, const QUuid& studentID, QWidget* parent = nullptr);

    const CapstoneDraft& fields() const { return m_fields; }
    std::optional<QString> documentError() const { return m_documentError; }
    std::optional<QString> saveError() const { return m_saveError; }

    // Opens the file panel for a document; a chosen file goes to importDocument().
    void chooseDocument();
    // Attaches the file at path in place of the current document, or reports why it was refused.
    void importDocument(const QString& path);
    // No document (the error of a refused file stays shown).
    void removeDocument();
    // The Save action.
    void save();

    // Controls, for tests and screenshots.
    QLineEdit* titleField() const { return m_title; }
    QLineEdit* preceptorField() const { return m_preceptor; }
    QComboBox* partnerPicker() const { return m_partner; }
    // The "Attached" row's value, the removal button and the "No document attached." text: the
    // first two show while a document is attached, the third otherwise.
    QLabel* attachedName() const { return m_attachedName; }
    QPushButton* removeButton() const { return m_remove; }
    QLabel* noDocumentLabel() const { return m_noDocument; }
    QPushButton* chooseButton() const { return m_choose; }
    ErrorRow* documentErrorRow() const { return m_documentErrorRow; }
    QFileDialog* filePanel() const { return m_panel; }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;
    QString errorText() const;

    QSize sizeHint() const override { return {560, 480}; }

private:
    void refreshPartners();
    void showDocument();

    ModelContext& m_context;
    QUuid m_studentID;
    CapstoneDraft m_fields;
    std::optional<QString> m_documentError;
    std::optional<QString> m_saveError;
    UnreadableValueNotes* m_unreadable = nullptr;

    QLineEdit* m_title = nullptr;
    QLineEdit* m_preceptor = nullptr;
    QComboBox* m_partner = nullptr;
    QFormLayout* m_documentRows = nullptr;
    QLabel* m_attachedName = nullptr;
    QPushButton* m_remove = nullptr;
    QLabel* m_noDocument = nullptr;
    QPushButton* m_choose = nullptr;
    ErrorRow* m_documentErrorRow = nullptr;
    QPointer<QFileDialog> m_panel;
    SheetFooter* m_footer = nullptr;
};

// Presents the sheet for the student window-modal over parent and deletes it once closed.
CapstoneDetailsView* openCapstoneDetails(QWidget* parent, ModelContext& context, const QUuid& studentID);
