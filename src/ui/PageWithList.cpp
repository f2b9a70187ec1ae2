#include "ui/PageWithList.h"

#include "ui/LazyCardList.h"
#include "ui/PageColumn.h"

#include <QLayout>

#include <algorithm>

namespace {

class PageAndListLayout : public QLayout {
public:
    PageAndListLayout(QWidget* page, LazyCardList* list, int gap, QWidget* parent)
        : QLayout(parent)
        , m_page(page)
        , m_list(list)
        , m_gap(gap)
    {
        setContentsMargins(0, 0, 0, 0);
        addWidget(page);
        addWidget(list);
    }
    ~PageAndListLayout() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int page = pageHeight(width);
        if (m_list->isHidden())
            return page;
        return page - PageColumn::padding + m_gap + m_list->sizeHint().height() + PageColumn::padding;
    }
    QSize sizeHint() const override
    {
        const int width = m_page->sizeHint().width();
        return {width, heightForWidth(width)};
    }
    QSize minimumSize() const override { return {m_page->minimumSizeHint().width(), 0}; }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        const int page = pageHeight(rect.width());
        m_page->setGeometry(rect.x(), rect.y(), rect.width(), page);
        if (m_list->isHidden())
            return;
        const int column = std::min(rect.width(), PageColumn::maximumWidth);
        const int x = rect.x() + (rect.width() - column) / 2 + PageColumn::padding;
        m_list->setGeometry(x, rect.y() + page - PageColumn::padding + m_gap,
                            std::max(0, column - 2 * PageColumn::padding), m_list->sizeHint().height());
    }

private:
    int pageHeight(int width) const
    {
        return m_page->hasHeightForWidth() ? m_page->heightForWidth(width) : m_page->sizeHint().height();
    }

    QWidget* m_page;
    LazyCardList* m_list;
    int m_gap;
    QList<QLayoutItem*> m_items;
};

} // namespace

QWidget* PageWithList::make(QWidget* page, LazyCardList* list, int gap)
{
    auto* host = new QWidget;
    page->setParent(host);
    list->setParent(host);
    new PageAndListLayout(page, list, gap, host);
    return host;
}
