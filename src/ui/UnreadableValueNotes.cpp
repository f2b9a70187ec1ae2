#include "ui/UnreadableValueNotes.h"

#include "ui/MessageLabel.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

UnreadableValueNotes::UnreadableValueNotes(ModelContext* context, const Record* record, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_record(record)
{
    if (m_context && m_record && m_context->hasUnreadableFields())
        m_unreadable = m_context->unreadableFields(m_record);
}

QString UnreadableValueNotes::noteText()
{
    return QStringLiteral("The value in the data store can't be read, and this one is shown in its place. "
                          "Set it here, even to the value shown, and save to store it.");
}

bool UnreadableValueNotes::isUnreadable(const QList<QByteArray>& properties) const
{
    return std::any_of(properties.cbegin(), properties.cend(),
                       [this](const QByteArray& p) { return m_unreadable.contains(p); });
}

QWidget* UnreadableValueNotes::withNote(QWidget* shown, QWidget* field)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(shown);

    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("unreadableValueNote"));
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* text = new MessageLabel(noteText());
    QFont font = text->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    text->setFont(font);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    text->setSizePolicy(policy);
    const QWidget* look = field ? field : shown;
    const QColor amber = Theme::amber.resolve(look);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, amber);
    text->setPalette(palette);
    auto* symbol = new QLabel;
    const int side = text->fontMetrics().height();
    symbol->setPixmap(Symbol::icon(u"exclamationmark.triangle.fill", amber)
                          .pixmap(QSize(side, side), look->devicePixelRatioF()));
    symbol->setFixedSize(side, side);
    row->addWidget(symbol, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    layout->addWidget(note);
    // Tab goes from the column straight to the field.
    if (field)
        column->setFocusProxy(field);
    return column;
}

void UnreadableValueNotes::askToWrite() const
{
    if (!m_context || !m_record || m_record->isDeleted())
        return;
    for (const QByteArray& field : m_set)
        m_context->writeAtNextSave(m_record, field);
}
