#include "partners/views/PartnerLogoWell.h"

#include "partners/PartnerEditing.h"
#include "partners/views/PartnerLogo.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int previewSize = 72;

} // namespace

PartnerLogoWell::PartnerLogoWell(QWidget* parent)
    : ImageWell(new PartnerLogo(previewSize, std::nullopt, {}, QStringLiteral("draft-logo-0")),
                DropTargetRing::Shape::roundedRect,
                {QStringLiteral("Add Logo…"), QStringLiteral("Replace Logo…"), QStringLiteral("Remove Logo"),
                 QStringLiteral("Choose an image or drop one here. Without a logo, the organization's "
                                "initials are shown."),
                 QStringLiteral("Choose a Logo")},
                parent)
{
    chooseButton()->setAutoDefault(false);
    removeButton()->setAutoDefault(false);
    errorText()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(this, &ImageWell::imageDataChanged, this, &PartnerLogoWell::logoDataChanged);
    refresh();
}

PartnerLogo* PartnerLogoWell::preview() const
{
    return static_cast<PartnerLogo*>(previewWidget());
}

void PartnerLogoWell::setName(const QString& name)
{
    m_name = name;
    refresh();
}

QString PartnerLogoWell::previewCacheKey() const
{
    return QStringLiteral("draft-logo-") + QString::number(logoData() ? logoData()->size() : 0);
}

void PartnerLogoWell::loadLogo(const QUrl& url)
{
    const auto loaded = PartnerEditing::loadLogo(url);
    if (loaded)
        acceptImage(*loaded);
    else
        refuseImage(loaded.error().text());
}

void PartnerLogoWell::showPreview()
{
    preview()->setLogo(logoData(), m_name, previewCacheKey());
}
