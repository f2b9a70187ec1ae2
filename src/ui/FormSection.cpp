#include "ui/FormSection.h"

#include "ui/Theme.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

FormSection::FormSection(const QString& title, const QString& note, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setContentsMargins(4, 0, 0, 0);
    column->addWidget(m_title);

    auto* group = new QFrame;
    group->setObjectName(QStringLiteral("formGroup"));
    group->setFrameShape(QFrame::StyledPanel);
    m_rows = new QFormLayout(group);
    m_rows->setContentsMargins(14, 12, 14, 12);
    m_rows->setHorizontalSpacing(16);
    m_rows->setVerticalSpacing(10);
    m_rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addWidget(group);

    if (!note.isEmpty()) {
        m_note = new QLabel(note);
        m_note->setTextFormat(Qt::PlainText);
        m_note->setWordWrap(true);
        QFont small = m_note->font();
        small.setPointSizeF(small.pointSizeF() * 0.88);
        m_note->setFont(small);
        QPalette palette = m_note->palette();
        palette.setColor(QPalette::WindowText, Theme::secondary(palette));
        m_note->setPalette(palette);
        m_note->setContentsMargins(4, 0, 4, 0);
        column->addWidget(m_note);
    }
}

QString FormSection::title() const
{
    return m_title->text();
}

void FormSection::alignLabelColumns(const QList<FormSection*>& sections)
{
    QList<QWidget*> labels;
    int widest = 0;
    for (const FormSection* section : sections) {
        for (int row = 0; row < section->m_rows->rowCount(); ++row) {
            QLayoutItem* item = section->m_rows->itemAt(row, QFormLayout::LabelRole);
            if (QWidget* label = item ? item->widget() : nullptr) {
                labels.append(label);
                widest = std::max(widest, label->sizeHint().width());
            }
        }
    }
    for (QWidget* label : labels)
        label->setMinimumWidth(widest);
}
