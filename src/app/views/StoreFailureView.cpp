/*
 * Builds the screen shown when the store fails to open: a symbol, a bold title, a fixed
 * explanation and the error text on a red card, centred between two stretches, then a default "Try
 * Again" button whose click is re-emitted as tryAgainRequested. error and setError read and
 * replace only the card's text, so the owner can show the reason for a later failed attempt
 * without rebuilding the screen.
 */
#include "app/views/StoreFailureView.h"

#include "ui/MessageLabel.h"
#include "ui/SurfaceCard.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StoreFailureView::StoreFailureView(const QString& error, QWidget* parent)
    : QWidget(parent)
    , m_error(new MessageLabel(error, this))
    , m_tryAgain(new QPushButton(QStringLiteral("Try Again"), this))
{
    setMinimumSize(600, 350);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // This stretch and the one after the button share the spare height, so the block stays
    // vertically centred at any window size.
    layout->addStretch(1);

    auto* symbol = new QLabel(this);
    // The pixmap is rendered at the widget's device pixel ratio so the 48-point symbol stays sharp
    // on high-density screens.
    symbol->setPixmap(Symbol::icon(u"externaldrive.badge.exclamationmark", Theme::secondary(palette()))
                          .pixmap(QSize(48, 48), devicePixelRatioF()));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    layout->addSpacing(8);

    auto* title = new QLabel(QStringLiteral("Unable to open advising data"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(8);

    auto* explanation =
        new QLabel(QStringLiteral("Your existing data has not been replaced. Check available disk "
                                  "space and access to your data, then try again."),
                   this);
    QPalette secondary = explanation->palette();
    secondary.setColor(QPalette::WindowText, Theme::secondary(palette()));
    // The cast gives the initializer list one element type; both texts get the same centred
    // wrapping and secondary colour.
    for (QLabel* label : {explanation, static_cast<QLabel*>(m_error)}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        label->setPalette(secondary);
    }
    // The error names the store's path and the system's reason: every line of it shows.
    m_error->setObjectName(QStringLiteral("storeError"));
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The two texts, centred and at most 520 wide, wrap over as many lines as they need.
    auto* texts = new QWidget(this);
    texts->setMaximumWidth(520);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(explanation);
    // The error itself stands apart from the fixed text, on a card washed in red.
    auto* errorCard = new SurfaceCard(std::nullopt, Theme::red, 12, texts);
    errorCard->addContent(m_error);
    errorCard->contentLayout()->setFillsWidth(true);
    column->addSpacing(4);
    column->addWidget(errorCard);
    // With stretches weighted 1, 4 and 1, the text column takes four sixths of the spare width,
    // never more than its 520 maximum.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(texts, 4);
    centred->addStretch(1);
    layout->addLayout(centred);
    layout->addSpacing(16);
    m_tryAgain->setMinimumWidth(110);
    // As the default button, Return presses it.
    m_tryAgain->setDefault(true);
    layout->addWidget(m_tryAgain, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(m_tryAgain, &QPushButton::clicked, this, &StoreFailureView::tryAgainRequested);
}

QString StoreFailureView::error() const
{
    return m_error->text();
}

void StoreFailureView::setError(const QString& error)
{
    m_error->setText(error);
}
