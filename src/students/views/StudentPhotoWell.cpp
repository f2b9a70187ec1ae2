#include "students/views/StudentPhotoWell.h"

#include "students/StudentPhoto.h"
#include "students/views/StudentAvatar.h"

#include <QLabel>

namespace {

constexpr int previewSize = 72;

} // namespace

StudentPhotoWell::StudentPhotoWell(QWidget* parent)
    : ImageWell(new StudentAvatar(previewSize, std::nullopt, {}), DropTargetRing::Shape::circle,
                {QStringLiteral("Add Photo…"), QStringLiteral("Replace Photo…"),
                 QStringLiteral("Remove Photo"),
                 QStringLiteral("Use the photo the student shared, or drop an image here. Without one, the "
                                "default icon is shown."),
                 QString()},
                parent)
{
    errorText()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    centreColumn();
    connect(this, &ImageWell::imageDataChanged, this, &StudentPhotoWell::photoDataChanged);
    refresh();
}

void StudentPhotoWell::setDraftId(const QUuid& id)
{
    m_draftId = id;
    refresh();
}

QString StudentPhotoWell::previewCacheKey() const
{
    return QStringLiteral("draft-") % m_draftId.toString(QUuid::WithoutBraces).toUpper() % u'-' %
           QString::number(photoData() ? photoData()->size() : 0);
}

void StudentPhotoWell::importPhoto(const QUrl& url)
{
    // Only local files are taken in: nothing is fetched from the network.
    const auto result = url.isLocalFile()
                            ? StudentPhoto::importFile(url.toLocalFile(), false)
                            : Result<QByteArray, StudentPhoto::PhotoError>(
                                  fail(StudentPhoto::PhotoError(StudentPhoto::PhotoError::unreadable)));
    if (result)
        acceptImage(*result);
    else
        refuseImage(result.error().text());
}

void StudentPhotoWell::showPreview()
{
    static_cast<StudentAvatar*>(previewWidget())->setPhoto(photoData(), previewCacheKey());
}
