/*
 * Builds an image row and handles how an image enters or leaves it: the picker, a drop, or the
 * remove button. The preview sits on the left, and a column of buttons, hint and error row sits
 * beside it. Every change of state goes through refresh(), which asks the subclass to redraw its
 * preview and then updates the buttons and the error row. Picked and dropped files both reach the
 * subclass's takeIn(). Only acceptImage() and removeImage() emit imageDataChanged(). Colours are
 * worked out again from the palette whenever it or the style changes.
 */
#include "ui/ImageWell.h"

#include "ui/MessageLabel.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QFont captionFont(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

// The preview is reparented before it is stored, so the drop ring made next is a child of a widget
// the well already owns.
QWidget* adopted(QWidget* child, QWidget* parent)
{
    child->setParent(parent);
    return child;
}

} // namespace

// Members initialise in declaration order, which matches this list: m_texts is moved in before
// m_remove and m_hint read it, and m_preview is adopted before m_ring is parented to it.
ImageWell::ImageWell(QWidget* preview, DropTargetRing::Shape ringShape, Texts texts, QWidget* parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
    , m_preview(adopted(preview, this))
    , m_ring(new DropTargetRing(ringShape, m_preview))
    , m_choose(new QPushButton(this))
    , m_remove(new QPushButton(m_texts.remove, this))
    , m_hint(new QLabel(m_texts.hint, this))
    , m_errorRow(new QWidget(this))
    , m_errorIcon(new QLabel(m_errorRow))
    , m_errorText(new MessageLabel({}, m_errorRow))
{
    // Drops are taken on the whole row, not only on the preview.
    setAcceptDrops(true);

    m_hint->setWordWrap(true);
    m_hint->setFont(captionFont(m_hint->font()));
    m_errorText->setFont(captionFont(m_errorText->font()));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_choose);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);

    auto* errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(4);
    // The icon is aligned to the top so it stays beside the first line when the message wraps.
    errorLayout->addWidget(m_errorIcon, 0, Qt::AlignTop);
    errorLayout->addWidget(m_errorText, 1);

    m_column = new QVBoxLayout;
    m_column->setSpacing(6);
    m_column->addLayout(buttons);
    m_column->addWidget(m_hint);
    m_column->addWidget(m_errorRow);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(16);
    m_row->addWidget(m_preview, 0, Qt::AlignVCenter);
    // The column gets stretch 1 and takes the width that is left, while the preview keeps its own
    // size.
    m_row->addLayout(m_column, 1);

    connect(m_choose, &QPushButton::clicked, this, &ImageWell::chooseImage);
    connect(m_remove, &QPushButton::clicked, this, &ImageWell::removeImage);

    applyColours();
}

void ImageWell::centreColumn()
{
    // Replaces the column's default fill with vertical centring, so it keeps its own height beside
    // a taller preview.
    m_row->setAlignment(m_column, Qt::AlignVCenter);
}

void ImageWell::setImageData(std::optional<QByteArray> imageData)
{
    m_imageData = std::move(imageData);
    // No signal is emitted here, since the value mirrors one the editor already has.
    refresh();
}

void ImageWell::showError(const QString& message)
{
    // The image is left alone; the message stays until acceptImage() clears it.
    m_imageError = message;
    refresh();
}

void ImageWell::acceptImage(QByteArray imageData)
{
    m_imageData = std::move(imageData);
    // The error is cleared before refresh() so that refresh() hides the error row.
    m_imageError.clear();
    refresh();
    emit imageDataChanged();
}

void ImageWell::refuseImage(const QString& message)
{
    m_imageError = message;
    refresh();
}

QFileDialog* ImageWell::picker() const
{
    return m_picker;
}

void ImageWell::chooseImage()
{
    // Only one picker exists at a time; m_picker is a QPointer, so it reads null once the dialog
    // is destroyed.
    if (m_picker) {
        m_picker->raise();
        m_picker->activateWindow();
        return;
    }
    // open() shows the dialog window-modal and returns at once; the result comes back through the
    // signals below.
    auto* picker = new QFileDialog(this, m_texts.pickerTitle);
    picker->setFileMode(QFileDialog::ExistingFile);
    picker->setAcceptMode(QFileDialog::AcceptOpen);
    picker->setNameFilter(imageFileNameFilter());
    // The chosen path becomes a local-file URL, so a picked file follows the same route to
    // takeIn() as a dropped one.
    connect(picker, &QFileDialog::fileSelected, this,
            [this](const QString& file) { takeIn(QUrl::fromLocalFile(file)); });
    // The well is not choosing any more as soon as the picker closes.
    connect(picker, &QDialog::finished, this, [this, picker] {
        // deleteLater, because this runs inside the dialog's own signal; m_picker is cleared only
        // while it still points at this dialog.
        picker->deleteLater();
        if (m_picker == picker)
            m_picker = nullptr;
    });
    m_picker = picker;
    picker->open();
}

void ImageWell::removeImage()
{
    // With no image there is nothing to remove, so there is no refresh and no signal.
    if (!m_imageData)
        return;
    m_imageData.reset();
    refresh();
    emit imageDataChanged();
}

void ImageWell::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted; whether the file is an image is left to takeIn().
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_ring->setTargeted(true);
}

void ImageWell::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_ring->setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void ImageWell::dropEvent(QDropEvent* event)
{
    // The ring is cleared here as well as on leave, because a drop ends the drag without a leave
    // event.
    m_ring->setTargeted(false);
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    // Only the first file counts; the drop is accepted whatever the intake's outcome.
    takeIn(urls.first());
    event->acceptProposedAction();
}

void ImageWell::changeEvent(QEvent* event)
{
    // Hint, error and remove colours come from the palette, so they are set again when it changes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyColours();
    QWidget::changeEvent(event);
}

void ImageWell::refresh()
{
    showPreview();
    m_choose->setText(m_imageData ? m_texts.replace : m_texts.add);
    m_remove->setVisible(m_imageData.has_value());
    m_errorText->setText(m_imageError);
    m_errorRow->setVisible(!m_imageError.isEmpty());
}

void ImageWell::applyColours()
{
    const QPalette current = palette();

    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, Theme::secondary(current));
    m_hint->setPalette(hintPalette);

    QPalette errorPalette = m_errorText->palette();
    errorPalette.setColor(QPalette::WindowText, Theme::red.resolve(current));
    m_errorText->setPalette(errorPalette);
    // The symbol is one text line high and rendered at the device pixel ratio so it stays sharp
    // beside the message.
    const int symbolSide = QFontMetrics(m_errorText->font()).height();
    m_errorIcon->setPixmap(Symbol::icon(u"exclamationmark.triangle.fill", Theme::red.resolve(current))
                               .pixmap(QSize(symbolSide, symbolSide), devicePixelRatioF()));

    // The remove button is destructive: its title is drawn in red.
    QPalette removePalette = m_remove->palette();
    removePalette.setColor(QPalette::ButtonText, Theme::red.resolve(current));
    m_remove->setPalette(removePalette);
}
