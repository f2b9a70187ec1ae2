/*
 * Builds and drives the photo row of the student editor: an avatar preview with a drop ring over
 * it, a choose button, a remove button, a hint and an error row. Every entry point (the picker, a
 * drop, setPhotoData(), setDraftId(), showError(), removal) writes m_photoData, m_photoError or
 * m_draftId and then calls refresh(), the one place that pushes this state into the widgets.
 * importPhoto() is the only path that turns a file into photo bytes, and it and removePhoto() are
 * the only methods here that emit photoDataChanged(). applyColours() sets the colours at
 * construction and again on every palette or style change.
 */
#include "students/views/StudentPhotoWell.h"

#include "students/StudentPhoto.h"
#include "students/views/StudentAvatar.h"
#include "ui/ImageWellParts.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The side the avatar preview is built with.
constexpr int previewSize = 72;

QFont captionFont(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

} // namespace

// The drop ring is a child of the preview, not of the row, so it is drawn on the avatar itself.
StudentPhotoWell::StudentPhotoWell(QWidget* parent)
    : QWidget(parent)
    , m_preview(new StudentAvatar(previewSize, std::nullopt, {}, this))
    , m_targetRing(new DropTargetRing(DropTargetRing::Shape::circle, m_preview))
    , m_chooseButton(new QPushButton(this))
    , m_removeButton(new QPushButton(QStringLiteral("Remove Photo"), this))
    , m_hint(new QLabel(
          QStringLiteral("Use the photo the student shared, or drop an image here. Without one, the "
                         "default icon is shown."),
          this))
    , m_errorRow(new QWidget(this))
    , m_errorIcon(new QLabel(m_errorRow))
    , m_errorText(new QLabel(m_errorRow))
{
    // The whole row takes drops, not only the preview; dragEnterEvent() decides which drags are
    // accepted.
    setAcceptDrops(true);

    m_hint->setWordWrap(true);
    m_hint->setFont(captionFont(m_hint->font()));
    m_errorText->setWordWrap(true);
    // Top alignment keeps a wrapped message level with the icon, which is also aligned to the top
    // of the error row.
    m_errorText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_errorText->setFont(captionFont(m_errorText->font()));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_chooseButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);

    auto* errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(4);
    errorLayout->addWidget(m_errorIcon, 0, Qt::AlignTop);
    errorLayout->addWidget(m_errorText, 1);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addLayout(buttons);
    column->addWidget(m_hint);
    column->addWidget(m_errorRow);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(m_preview, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);
    row->setAlignment(column, Qt::AlignVCenter);

    connect(m_chooseButton, &QPushButton::clicked, this, &StudentPhotoWell::choosePhoto);
    connect(m_removeButton, &QPushButton::clicked, this, &StudentPhotoWell::removePhoto);

    // Colours come first, then refresh(), so the first frame already shows "Add Photo…", a hidden
    // remove button and a hidden error row.
    applyColours();
    refresh();
}

void StudentPhotoWell::setDraftId(const QUuid& id)
{
    // The draft id is part of the preview's cache key, so a new id needs a new preview.
    m_draftId = id;
    refresh();
}

void StudentPhotoWell::setPhotoData(std::optional<QByteArray> photoData)
{
    m_photoData = std::move(photoData);
    refresh();
}

QString StudentPhotoWell::previewCacheKey() const
{
    // A draft with 5000 photo bytes gets "draft-<id in upper case, no braces>-5000"; with no photo
    // the count is 0.
    return QStringLiteral("draft-") % m_draftId.toString(QUuid::WithoutBraces).toUpper() % u'-' %
           QString::number(m_photoData ? m_photoData->size() : 0);
}

void StudentPhotoWell::showError(const QString& message)
{
    // Only the message changes; the photo and the draft id stay as they are, and nothing is
    // emitted.
    m_photoError = message;
    refresh();
}

void StudentPhotoWell::importPhoto(const QUrl& url)
{
    // Only local files are taken in: nothing is fetched from the network.
    const auto result = url.isLocalFile()
                            ? StudentPhoto::importFile(url.toLocalFile(), false)
                            : Result<QByteArray, StudentPhoto::PhotoError>(
                                  fail(StudentPhoto::PhotoError(StudentPhoto::PhotoError::unreadable)));
    // On failure the photo is left untouched and only the message changes. No signal is sent,
    // because the draft's photo did not change.
    if (!result) {
        m_photoError = result.error().text();
        refresh();
        return;
    }
    // Success replaces the bytes and clears any earlier error. refresh() runs before the signal,
    // so a handler that reads the well already sees the updated widgets.
    m_photoData = *result;
    m_photoError.clear();
    refresh();
    Q_EMIT photoDataChanged();
}

void StudentPhotoWell::choosePhoto()
{
    // Only one picker can be open: a second click brings the open dialog to the front instead of
    // opening another.
    if (m_picker) {
        m_picker->raise();
        m_picker->activateWindow();
        return;
    }
    m_picker = new QFileDialog(this);
    m_picker->setFileMode(QFileDialog::ExistingFile);
    m_picker->setAcceptMode(QFileDialog::AcceptOpen);
    m_picker->setNameFilter(imageFileNameFilter());
    // Choosing a file goes through importPhoto(), the same path a drop takes.
    connect(m_picker, &QFileDialog::fileSelected, this,
            [this](const QString& file) { importPhoto(QUrl::fromLocalFile(file)); });
    connect(m_picker, &QDialog::finished, this, [this] {
        // deleteLater() is used because this runs inside the dialog's own signal. The pointer is
        // cleared so that the next click builds a new picker.
        m_picker->deleteLater();
        m_picker = nullptr;
    });
    // open() shows the dialog without blocking; the result arrives later through fileSelected.
    m_picker->open();
}

void StudentPhotoWell::removePhoto()
{
    // Without a photo there is nothing to remove, so no signal is sent. An earlier error message
    // stays in both cases.
    if (!m_photoData)
        return;
    m_photoData.reset();
    refresh();
    Q_EMIT photoDataChanged();
}

void StudentPhotoWell::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted. Accepting one lights the drop ring, which
    // dragLeaveEvent() or dropEvent() turns off again.
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setPhotoTargeted(true);
}

void StudentPhotoWell::dragLeaveEvent(QDragLeaveEvent* event)
{
    setPhotoTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void StudentPhotoWell::dropEvent(QDropEvent* event)
{
    // The ring is turned off first, whatever the drop turns out to hold.
    setPhotoTargeted(false);
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    // Only the first file counts; the drop is accepted whatever the import's outcome.
    importPhoto(urls.first());
    event->acceptProposedAction();
}

void StudentPhotoWell::changeEvent(QEvent* event)
{
    // Every colour is derived from the palette, so a palette or style change needs them worked out
    // again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyColours();
    QWidget::changeEvent(event);
}

void StudentPhotoWell::setPhotoTargeted(bool targeted)
{
    m_targetRing->setTargeted(targeted);
}

void StudentPhotoWell::refresh()
{
    // The preview gets the bytes together with the key built from the same state, so a changed
    // photo length or draft id gives a new key.
    m_preview->setPhoto(m_photoData, previewCacheKey());
    m_chooseButton->setText(m_photoData ? QStringLiteral("Replace Photo…") : QStringLiteral("Add Photo…"));
    // The remove button is shown only while there is a photo, and the error row only while there
    // is a message.
    m_removeButton->setVisible(m_photoData.has_value());
    m_errorText->setText(m_photoError);
    m_errorRow->setVisible(!m_photoError.isEmpty());
}

void StudentPhotoWell::applyColours()
{
    // The hint, the error and the remove title are all resolved from the well's current palette.
    const QPalette current = palette();

    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, Theme::secondary(current));
    m_hint->setPalette(hintPalette);

    QPalette errorPalette = m_errorText->palette();
    errorPalette.setColor(QPalette::WindowText, Theme::red.resolve(current));
    m_errorText->setPalette(errorPalette);
    // The warning icon is one line of the caption font high and is rendered at the screen's pixel
    // ratio, so it matches the text and stays sharp.
    const int symbolSide = QFontMetrics(m_errorText->font()).height();
    m_errorIcon->setPixmap(Symbol::icon(u"exclamationmark.triangle.fill", Theme::red.resolve(current))
                               .pixmap(QSize(symbolSide, symbolSide), devicePixelRatioF()));

    // "Remove Photo" is destructive: its title is drawn in red.
    QPalette removePalette = m_removeButton->palette();
    removePalette.setColor(QPalette::ButtonText, Theme::red.resolve(current));
    m_removeButton->setPalette(removePalette);
}

// True from an accepted drag entering the row until that drag leaves or is dropped.
bool StudentPhotoWell::isPhotoTargeted() const
{
    return m_targetRing->isTargeted();
}
