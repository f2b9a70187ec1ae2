/*
 * Builds the "New concentration" prompt: a bold title, a message naming the concentration and year
 * being copied, a name field capped at the stored concentration length, and Cancel and Add
 * buttons. Add accepts, Cancel rejects. name() returns the field's text as typed, untrimmed.
 */
#include "catalog/views/NewConcentrationDialog.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewConcentrationDialog::NewConcentrationDialog(const QString& sourceConcentration, const QString& year,
                                               QWidget* parent)
    : QDialog(parent)
    , m_message(QStringLiteral("Starts from the %1 requirements for %2.").arg(sourceConcentration, year))
    , m_name(new QLineEdit(this))
    , m_add(new QPushButton(QStringLiteral("Add"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("New concentration"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("New concentration"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* message = new QLabel(m_message, this);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    m_name->setPlaceholderText(QStringLiteral("Concentration name"));
    // The limit is the one for a requirement group's concentration field, so a name longer than a
    // group can store cannot be typed.
    capTextLength(m_name, textLimit(RecordType::RequirementGroup, "concentration"));
    m_name->setAccessibleName(QStringLiteral("Concentration name"));
    column->addWidget(title);
    column->addWidget(message);
    column->addWidget(m_name);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Add is the default button, so Enter in the name field accepts. Cancel never takes Enter,
    // even when it has focus.
    m_cancel->setAutoDefault(false);
    m_add->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);
    column->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(360);
    // The name is ready to be typed as soon as the dialog opens.
    m_name->setFocus();
}

QString NewConcentrationDialog::name() const
{
    return m_name->text();
}
