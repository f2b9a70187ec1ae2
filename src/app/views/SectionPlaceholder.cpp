#include "app/views/SectionPlaceholder.h"

#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

SectionPlaceholder::SectionPlaceholder(const QString& title, const QString& systemImage, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    if (!systemImage.isEmpty()) {
        auto* symbol = new QLabel(this);
        symbol->setPixmap(Symbol::icon(systemImage, Theme::secondary(palette()))
                              .pixmap(QSize(44, 44), devicePixelRatioF()));
        layout->addWidget(symbol, 0, Qt::AlignHCenter);
        layout->addSpacing(10);
    }
    auto* label = new QLabel(title, this);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(palette()));
    label->setPalette(pal);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}
