#include "interactions/views/FormParts.h"

#include "ui/Symbol.h"

#include <QFontMetrics>
#include <QHBoxLayout>

namespace InteractionForm {

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    label->setFont(f);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

QLabel* secondary(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
    // Inside a button a label would take the button's text role and lose the secondary colour.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

QLabel* caption(const QString& text)
{
    QLabel* label = secondary(text);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    return label;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void tint(QLabel* label, Theme::Color color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color.resolve(label));
    label->setPalette(pal);
}

} // namespace InteractionForm
