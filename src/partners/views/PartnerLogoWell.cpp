/*
 * Builds the logo row of the partner editor: a PartnerLogo preview, choose and remove buttons, a
 * hint, and an error row. It keeps three pieces of state: m_logoData, m_name and m_logoError.
 * Every change to any of them ends in refresh(), which pushes all three to the widgets.
 * logoDataChanged is emitted only for changes the user makes, meaning a successful loadLogo or
 * removeLogo with a logo present. setLogoData, setName and showError only refresh. The file picker
 * and drops both go through loadLogo, which reads the file through PartnerEditing::loadLogo and
 * never touches the store.
 */
#include "partners/views/PartnerLogoWell.h"

#include "partners/PartnerEditing.h"
#include "partners/views/PartnerLogo.h"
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

namespace {

constexpr int previewSize = 72;

QFont captionFont(QFont font)
{
    // Captions are 85% of the widget's font, for example 13 pt becomes 11.05 pt.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

} // namespace

// The preview starts with no data and the key "draft-logo-0", which is what previewCacheKey()
// gives without a logo.
PartnerLogoWell::PartnerLogoWell(QWidget* parent)
    : QWidget(parent)
    , m_preview(new PartnerLogo(previewSize, std::nullopt, {}, QStringLiteral("draft-logo-0"), this))
    , m_ring(new DropTargetRing(DropTargetRing::Shape::roundedRect, m_preview))
    , m_choose(new QPushButton(this))
    , m_remove(new QPushButton(QStringLiteral("Remove Logo"), this))
    , m_hint(new QLabel(QStringLiteral("Choose an image or drop one here. Without a logo, the organization's "
                                       "initials are shown."),
                        this))
    , m_errorRow(new QWidget(this))
    , m_errorIcon(new QLabel(m_errorRow))
    , m_errorText(new QLabel(m_errorRow))
{
    // Without this the widget receives no drag events, and dragEnterEvent and dropEvent never run.
    setAcceptDrops(true);

    // Stops these buttons from becoming the dialog's default button, so Return in the sheet does
    // not pick or remove a logo.
    m_choose->setAutoDefault(false);
    m_remove->setAutoDefault(false);
    m_hint->setWordWrap(true);
    m_hint->setFont(captionFont(m_hint->font()));
    m_errorText->setWordWrap(true);
    // The refusal message can be selected and copied with the mouse.
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_errorText->setFont(captionFont(m_errorText->font()));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_choose);
    buttons->addWidget(m_remove);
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

    connect(m_choose, &QPushButton::clicked, this, &PartnerLogoWell::chooseLogo);
    connect(m_remove, &QPushButton::clicked, this, &PartnerLogoWell::removeLogo);
    // Colours are set before the first refresh, so the error row and remove button are already
    // themed when they first appear.
    applyColours();
    refresh();
}

void PartnerLogoWell::setLogoData(std::optional<QByteArray> logoData)
{
    m_logoData = std::move(logoData);
    refresh();
}

void PartnerLogoWell::setName(const QString& name)
{
    m_name = name;
    refresh();
}

QString PartnerLogoWell::previewCacheKey() const
{
    // The key is built from the byte count alone, for example 2048 bytes gives "draft-logo-2048".
    return QStringLiteral("draft-logo-") + QString::number(m_logoData ? m_logoData->size() : 0);
}

void PartnerLogoWell::showError(const QString& message)
{
    m_logoError = message;
    refresh();
}

void PartnerLogoWell::loadLogo(const QUrl& url)
{
    // On failure the current logo stays, the refusal text is shown and no signal is sent. On
    // success the logo is replaced and the error is cleared before logoDataChanged.
    const auto loaded = PartnerEditing::loadLogo(url);
    if (!loaded) {
        m_logoError = loaded.error().text();
        refresh();
        return;
    }
    m_logoData = *loaded;
    m_logoError.clear();
    refresh();
    Q_EMIT logoDataChanged();
}

void PartnerLogoWell::chooseLogo()
{
    // A picker already open is brought to the front instead of opening a second one.
    if (m_picker) {
        m_picker->raise();
        m_picker->activateWindow();
        return;
    }
    auto* picker = new QFileDialog(this, QStringLiteral("Choose a Logo"));
    // The picker deletes itself when it closes; the well does not delete it.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setFileMode(QFileDialog::ExistingFile);
    picker->setAcceptMode(QFileDialog::AcceptOpen);
    picker->setNameFilter(imageFileNameFilter());
    connect(picker, &QFileDialog::fileSelected, this,
            [this](const QString& file) { loadLogo(QUrl::fromLocalFile(file)); });
    m_picker = picker;
    // open() does not block. fileSelected runs the load only if the user accepts a file.
    picker->open();
}

void PartnerLogoWell::removeLogo()
{
    // With no logo, nothing changes and no signal is sent. An earlier error message is kept either
    // way.
    if (!m_logoData)
        return;
    m_logoData.reset();
    refresh();
    Q_EMIT logoDataChanged();
}

void PartnerLogoWell::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are accepted. Whether the file is a usable image is decided later
    // by loadLogo.
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void PartnerLogoWell::dragLeaveEvent(QDragLeaveEvent* event)
{
    // The highlight ring is turned off when the drag leaves without dropping.
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void PartnerLogoWell::dropEvent(QDropEvent* event)
{
    // The ring is cleared first, so it disappears whether or not the drop is used.
    setTargeted(false);
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    // Only the first file counts; the drop is accepted whatever the intake's outcome.
    loadLogo(urls.first());
    event->acceptProposedAction();
}

void PartnerLogoWell::changeEvent(QEvent* event)
{
    // Colours are read from the palette when applied, so they are recomputed when the palette or
    // style changes, such as a switch between light and dark.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyColours();
    QWidget::changeEvent(event);
}

void PartnerLogoWell::setTargeted(bool targeted)
{
    m_ring->setTargeted(targeted);
}

void PartnerLogoWell::refresh()
{
    m_preview->setLogo(m_logoData, m_name, previewCacheKey());
    // The button text and the Remove button's visibility both follow whether a logo is present.
    m_choose->setText(m_logoData ? QStringLiteral("Replace Logo…") : QStringLiteral("Add Logo…"));
    m_remove->setVisible(m_logoData.has_value());
    m_errorText->setText(m_logoError);
    // The error row is hidden whenever the message is empty.
    m_errorRow->setVisible(!m_logoError.isEmpty());
}

void PartnerLogoWell::applyColours()
{
    const QPalette current = palette();
    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, Theme::secondary(current));
    m_hint->setPalette(hintPalette);
    QPalette errorPalette = m_errorText->palette();
    errorPalette.setColor(QPalette::WindowText, Theme::red.resolve(current));
    m_errorText->setPalette(errorPalette);
    // The warning icon is sized to one line of the error text and rendered at the screen's pixel
    // ratio.
    const int side = QFontMetrics(m_errorText->font()).height();
    m_errorIcon->setPixmap(Symbol::icon(u"exclamationmark.triangle.fill", Theme::red.resolve(current))
                               .pixmap(QSize(side, side), devicePixelRatioF()));
    QPalette removePalette = m_remove->palette();
    // The Remove button's text is red.
    removePalette.setColor(QPalette::ButtonText, Theme::red.resolve(current));
    m_remove->setPalette(removePalette);
}

bool PartnerLogoWell::isLogoTargeted() const
{
    return m_ring->isTargeted();
}
