#pragma once

// What an editor says at each field whose value in the data store could not be read
// (ModelContext::unreadableFields), and which of those fields the advisor set. Such a field shows
// another value in its place, and a save writes it only when its value changes, so a correction
// to the value shown would store nothing: the note says so, and the fields the advisor set (to
// any value, the one shown included) are written by the sheet's save (saveWith()). Editing
// another field of the record still writes nothing over them.
//
// One per sheet, made with the context and the record being edited (nullptr for a new record,
// which has none). Each field goes into the form through watch(); a field that was read goes in
// as it is and is not watched.

#include "model/ModelContext.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QWidget>

#include <type_traits>
#include <utility>

class UnreadableValueNotes : public QObject {
    Q_OBJECT
public:
    UnreadableValueNotes(ModelContext* context, const Record* record, QObject* parent);

    // The note's text.
    static QString noteText();

    // The field as it goes into the form: itself when property (as unreadableFields() names it)
    // was read, else a column of the field and the note under it. userSet is the field's signal
    // that the user set it (QComboBox::activated, QLineEdit::textEdited, QAbstractButton::clicked,
    // DateTimeField::dateSet, …), which a field emits also when the value set is the one it shows.
    // shown is what holds the field in the form, when that is not the field itself (the field
    // with its hint). A field shown as a list of toggles is its QButtonGroup, with
    // QButtonGroup::buttonClicked, and shown the widget that holds the toggles.
    template<typename Field, typename Signal>
    QWidget* watch(Field* field, const char* property, Signal userSet, QWidget* shown = nullptr)
    {
        return watch(field, QList<QByteArray>{property}, userSet, shown);
    }
    // The same for a field that sets several properties (a name, and the display name made of it).
    template<typename Field, typename Signal>
    QWidget* watch(Field* field, const QList<QByteArray>& properties, Signal userSet,
                   QWidget* shown = nullptr)
    {
        QWidget* focus = nullptr;
        if constexpr (std::is_base_of_v<QWidget, Field>)
            focus = field;
        if (!shown)
            shown = focus;
        if (!isUnreadable(properties))
            return shown;
        connect(field, userSet, this, [this, properties] {
            for (const QByteArray& p : properties)
                m_set.insert(p);
        });
        return withNote(shown, focus);
    }

    // The unreadable fields the user set so far.
    const QSet<QByteArray>& fieldsSetByAdvisor() const { return m_set; }

    // Runs save, the sheet's save transaction, asking the context to write every unreadable field
    // the user set whatever its value (ModelContext::writeAtNextSave), and returns its result.
    // Whatever save does not use of that is dropped when it returns (a draft it refused, say).
    template<typename Save> auto saveWith(Save&& save)
    {
        askToWrite();
        auto result = std::forward<Save>(save)();
        if (m_context)
            m_context->forgetWritesAtNextSave();
        return result;
    }

private:
    bool isUnreadable(const QList<QByteArray>& properties) const;
    // field: the control the column hands the focus to; none for a list of toggles.
    QWidget* withNote(QWidget* shown, QWidget* field);
    void askToWrite() const;

    ModelContext* m_context;
    const Record* m_record;
    QList<QByteArray> m_unreadable;
    QSet<QByteArray> m_set;
};
