#include "ui/SheetFooter.h"

#include "ui/DateTimeField.h"
#include "ui/ErrorRow.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

SheetFooter::SheetFooter(QWidget* sheet, Deletion deletion, int sideMargin)
    : QWidget(sheet)
    , m_sheet(sheet)
    , m_error(new ErrorRow(this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_save(new QPushButton(QStringLiteral("Save"), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(TypeScale::divider());

    auto* body = new QVBoxLayout;
    body->setContentsMargins(sideMargin, 12, sideMargin, 16);
    body->setSpacing(12);
    m_error->hide();
    body->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (deletion == Deletion::offered) {
        m_delete = new QPushButton(QStringLiteral("Delete"), this);
        m_delete->setAutoDefault(false);
        QPalette palette = m_delete->palette();
        palette.setColor(QPalette::ButtonText, Theme::red.resolve(this));
        m_delete->setPalette(palette);
        buttons->addWidget(m_delete);
    }
    buttons->addStretch(1);
    // Escape rejects a dialog by itself; Return presses the default button.
    m_cancel->setAutoDefault(false);
    m_save->setDefault(true);
    m_save->setAutoDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    body->addLayout(buttons);
    column->addLayout(body);

    connect(m_save, &QPushButton::clicked, this, [this] {
        if (DateTimeField::typedDatesTaken(m_sheet))
            emit saveRequested();
    });
}

void SheetFooter::setError(const QString& message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

QString SheetFooter::error() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}
