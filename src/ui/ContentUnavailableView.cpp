/*
 * Builds a centred empty-state column. Stretches above and below keep the symbol, title,
 * description and button row in the vertical middle. Buttons added later go between two stretches
 * in the row, so the row stays centred horizontally. title() and description() read the labels
 * back.
 */
#include "ui/ContentUnavailableView.h"

#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ContentUnavailableView::ContentUnavailableView(const QString& title, const QString& systemImage,
                                               const QString& description, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_description(new QLabel(description, this))
    , m_buttons(new QHBoxLayout)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addStretch(1);
    // The symbol is skipped when the name is empty or Symbol::exists rejects it, and its spacing
    // goes with it, so no gap is left.
    if (!systemImage.isEmpty() && Symbol::exists(systemImage)) {
        auto* symbol = new QLabel(this);
        // The pixmap is taken at the widget's device pixel ratio so the 40x40 symbol stays sharp
        // on high-density screens.
        symbol->setPixmap(Symbol::icon(systemImage, Theme::secondary(palette()))
                              .pixmap(QSize(40, 40), devicePixelRatioF()));
        layout->addWidget(symbol, 0, Qt::AlignHCenter);
        layout->addSpacing(8);
    }
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    m_description->setTextFormat(Qt::PlainText);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setWordWrap(true);
    QPalette pal = m_description->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_description->setPalette(pal);
    // An empty description is hidden so it takes no room in the column.
    m_description->setVisible(!description.isEmpty());
    layout->addWidget(m_description);

    m_buttons->setSpacing(8);
    m_buttons->addStretch(1);
    m_buttons->addStretch(1);
    layout->addSpacing(6);
    layout->addLayout(m_buttons);
    layout->addStretch(1);
}

QString ContentUnavailableView::title() const
{
    return m_title->text();
}

QString ContentUnavailableView::description() const
{
    return m_description->text();
}

QPushButton* ContentUnavailableView::addAction(const QString& text, const QString& systemImage, bool bordered)
{
    // Button texts are shown as given: "&" is not a mnemonic marker here.
    auto* button = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")), this);
    if (!systemImage.isEmpty())
        button->setIcon(Symbol::icon(systemImage, palette().color(QPalette::ButtonText)));
    button->setFlat(!bordered);
    // Inserting before the last item, the trailing stretch, puts each button after those added
    // earlier: with two buttons the row is stretch, first, second, stretch.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    m_actions.append(button);
    return button;
}
