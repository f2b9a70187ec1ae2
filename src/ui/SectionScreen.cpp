#include "ui/SectionScreen.h"

#include "ui/ScreenToolbar.h"
#include "ui/TypeScale.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace SectionScreen {

ScreenToolbar* addToolbar(QWidget* screen, const QString& title)
{
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* toolbar = new ScreenToolbar(title, screen);
    outer->addWidget(toolbar);
    return toolbar;
}

void Page::show() const
{
    scroll->setWidget(page.page);
}

Page addPage(QWidget* screen, const QString& heading, const QString& note, int spacing)
{
    auto* outer = static_cast<QVBoxLayout*>(screen->layout());
    outer->addWidget(TypeScale::divider(screen));

    Page result;
    result.scroll = new QScrollArea(screen);
    PageColumn::setUpScrollArea(result.scroll);
    outer->addWidget(result.scroll, 1);
    result.page = PageColumn::make();
    result.page.layout->setSpacing(spacing);
    result.page.layout->addWidget(PageColumn::header(heading, note, result.page.column, &result.note));
    return result;
}

} // namespace SectionScreen
