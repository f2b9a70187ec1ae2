#include "ui/FormSection.h"

#include "ui/Theme.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

FormSection FormSection::add(QVBoxLayout* form, const QString& title, const QString& footer)
{
    FormSection section;
    section.header = new QLabel(title);
    section.header->setTextFormat(Qt::PlainText);
    QFont font = section.header->font();
    font.setBold(true);
    section.header->setFont(font);
    section.header->setContentsMargins(4, form->count() ? 14 : 0, 0, 2);
    form->addWidget(section.header);

    section.group = new QFrame;
    section.group->setObjectName(QStringLiteral("editorGroup"));
    section.group->setFrameShape(QFrame::StyledPanel);
    section.rows = new QFormLayout(section.group);
    section.rows->setContentsMargins(14, 12, 14, 12);
    section.rows->setHorizontalSpacing(16);
    section.rows->setVerticalSpacing(10);
    section.rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    section.rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addWidget(section.group);

    if (!footer.isEmpty()) {
        section.footer = new QLabel(footer);
        section.footer->setTextFormat(Qt::PlainText);
        section.footer->setWordWrap(true);
        QFont small = section.footer->font();
        small.setPointSizeF(small.pointSizeF() * 0.88);
        section.footer->setFont(small);
        QPalette palette = section.footer->palette();
        palette.setColor(QPalette::WindowText, Theme::secondary(palette));
        section.footer->setPalette(palette);
        section.footer->setContentsMargins(4, 2, 4, 0);
        form->addWidget(section.footer);
    }
    return section;
}

void FormSection::alignLabelColumns(const QList<FormSection>& sections)
{
    QList<QWidget*> labels;
    int widest = 0;
    for (const FormSection& section : sections) {
        for (int row = 0; row < section.rows->rowCount(); ++row) {
            QLayoutItem* item = section.rows->itemAt(row, QFormLayout::LabelRole);
            if (QWidget* label = item ? item->widget() : nullptr) {
                labels.append(label);
                widest = std::max(widest, label->sizeHint().width());
            }
        }
    }
    for (QWidget* label : labels)
        label->setMinimumWidth(widest);
}
