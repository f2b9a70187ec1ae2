#pragma once

#include "partners/PartnerEditing.h"

#include <QDialog>
#include <QHash>
#include <QUuid>

#include <optional>

class GrowingTextEdit;
class ModelContext;
class PartnerLogoWell;
class QLineEdit;
class QPushButton;
class SheetFooter;
class UnreadableValueNotes;

// The sheet that adds a partner organisation or edits one: Logo, Organization, Contact person,
// Basic stats and Notes. Its fields (the logo included) are its own until "Add"/"Save" writes them,
// exactly as typed; Cancel changes nothing. A failed save keeps the sheet open with the error.
class PartnerEditorView : public QDialog {
    Q_OBJECT
public:
    // partnerId none adds a partner.
    PartnerEditorView(ModelContext& context, std::optional<QUuid> partnerId, QWidget* parent = nullptr);

    bool isAdding() const { return !m_partnerId; }
    const PartnerDraft& fields() const { return m_fields; }

    // The text fields by their labels ("Name", "Sector", …; the contact person's are "Contact name"
    // and "Contact email" here) and the multi-line ones ("What the organization does", "Notes about
    // the relationship").
    QLineEdit* textField(const QString& label) const { return m_lines.value(label); }
    GrowingTextEdit* multiLineField(const QString& label) const { return m_multiLines.value(label); }
    PartnerLogoWell* logoWell() const { return m_logo; }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;
    QString errorText() const;

    void save();

    QSize sizeHint() const override { return {600, 720}; }

private:
    void updateSaveButton();

    ModelContext& m_context;
    std::optional<QUuid> m_partnerId;
    PartnerDraft m_fields;
    QHash<QString, QLineEdit*> m_lines;
    QHash<QString, GrowingTextEdit*> m_multiLines;
    PartnerLogoWell* m_logo = nullptr;
    SheetFooter* m_footer = nullptr;
    UnreadableValueNotes* m_unreadable = nullptr;
};

// Opens the editor as a sheet over parent; it deletes itself when it closes.
PartnerEditorView* openPartnerEditor(QWidget* parent, ModelContext& context, std::optional<QUuid> partnerId);
