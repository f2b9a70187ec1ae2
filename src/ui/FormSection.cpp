#include "ui/FormSection.h"

#include "ui/Theme.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Lines up the label columns of every section of a sheet when the sheet is shown.
class LabelColumnAligner : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* widget = qobject_cast<QWidget*>(watched))
                alignWithin(widget->window());
        }
        return false;
    }

    static void alignWithin(QWidget* window)
    {
        QList<FormSection> sections;
        for (QFormLayout* rows : window->findChildren<QFormLayout*>()) {
            FormSection section;
            section.rows = rows;
            sections.append(section);
        }
        FormSection::alignLabelColumns(sections);
    }
};

} // namespace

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
    // The fields of all sections of a sheet start at one line, whichever section has the
    // longest label.
    section.group->installEventFilter(new LabelColumnAligner(section.group));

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
    // Forms may set different gaps between label and field: the fields start where the widest
    // label and its gap end.
    QList<std::pair<QWidget*, int>> labels;
    int fieldStart = 0;
    for (const FormSection& section : sections) {
        // A nested form without a gap of its own takes none from its parent: give it the style's.
        if (section.rows->horizontalSpacing() < 0 && section.rows->parentWidget())
            section.rows->setHorizontalSpacing(
                section.rows->parentWidget()->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
        const int gap = std::max(0, section.rows->horizontalSpacing());
        for (int row = 0; row < section.rows->rowCount(); ++row) {
            QLayoutItem* item = section.rows->itemAt(row, QFormLayout::LabelRole);
            if (QWidget* label = item ? item->widget() : nullptr) {
                labels.append({label, gap});
                fieldStart = std::max(fieldStart, label->sizeHint().width() + gap);
            }
        }
    }
    for (const auto& [label, gap] : labels)
        label->setMinimumWidth(fieldStart - gap);
}

void FormSection::keepLabelColumnsAligned(QWidget* sheet)
{
    sheet->installEventFilter(new LabelColumnAligner(sheet));
}
