#pragma once

#include "partners/PartnerEditing.h"

#include <QDialog>
#include <QHash>
#include <QUuid>

#include <optional>

class ModelContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SheetFooter;
class UnreadableValueNotes;

// The sheet that adds a person to a partner organisation or edits one: contact type, name,
// position, e-mail, phone and notes, stored as typed when "Add"/"Save" is pressed; Cancel changes
// nothing. A failed save keeps the sheet open with the error.
class PartnerContactEditorView : public QDialog {
    Q_OBJECT
public:
    // contactId none adds a contact to the partner; type is the type the picker starts at.
    PartnerContactEditorView(ModelContext& context, const QUuid& partnerId, std::optional<QUuid> contactId,
                             PartnerContactType type, QWidget* parent = nullptr);

    bool isAdding() const { return !m_contactId; }
    const PartnerContactDraft& fields() const { return m_fields; }

    QComboBox* typePicker() const { return m_type; }
    // "Name", "Position", "Email", "Phone", "Notes".
    QLineEdit* textField(const QString& label) const { return m_lines.value(label); }
    QLabel* partnerLabel() const { return m_partner; }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;
    QString errorText() const;

    void save();

    QSize sizeHint() const override { return {480, 440}; }

private:
    ModelContext& m_context;
    QUuid m_partnerId;
    std::optional<QUuid> m_contactId;
    PartnerContactDraft m_fields;
    QComboBox* m_type = nullptr;
    QLabel* m_partner = nullptr;
    QHash<QString, QLineEdit*> m_lines;
    SheetFooter* m_footer = nullptr;
    UnreadableValueNotes* m_unreadable = nullptr;
};

// Opens the contact editor as a sheet over parent; it deletes itself when it closes.
PartnerContactEditorView* openPartnerContactEditor(QWidget* parent, ModelContext& context,
                                                   const QUuid& partnerId, std::optional<QUuid> contactId,
                                                   PartnerContactType type);
