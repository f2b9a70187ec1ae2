#pragma once

#include "ui/ImageWell.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

class StudentAvatar;

// The "Profile Photo" row of the student editor: a preview of the draft's photo, "Add Photo…" /
// "Replace Photo…" (a file picker), "Remove Photo", a hint, and the message of the last failed
// import. An image file dropped on the row is imported like a picked one. The well holds the
// draft's photo only as the editor's mirror: it reports every change through photoDataChanged()
// and never writes to the store.
class StudentPhotoWell : public ImageWell {
    Q_OBJECT
public:
    explicit StudentPhotoWell(QWidget* parent = nullptr);

    // The draft's id, used in the preview's cache key.
    QUuid draftId() const { return m_draftId; }
    void setDraftId(const QUuid& id);

    // The draft's normalised photo (none: no photo). setPhotoData() shows the editor's value
    // without emitting photoDataChanged().
    const std::optional<QByteArray>& photoData() const { return imageData(); }
    void setPhotoData(std::optional<QByteArray> photoData) { setImageData(std::move(photoData)); }

    // The message of the last failed import; empty when there is none. Only a successful import
    // clears it.
    QString photoError() const { return imageError(); }

    bool isChoosingPhoto() const { return picker() != nullptr; }
    bool isPhotoTargeted() const { return isImageTargeted(); }

    // Takes in an image file: size test, read, normalise as a student photo (JPEG on white). On
    // success the photo is replaced and the error cleared; on failure the photo stays and the
    // error's text is shown. A URL that is not a local file is unreadable.
    void importPhoto(const QUrl& url);

    // Opens the file picker for one image file ("Add Photo…" / "Replace Photo…").
    void choosePhoto() { chooseImage(); }
    // Removes the photo ("Remove Photo"); an earlier error message stays.
    void removePhoto() { removeImage(); }

    // The preview's cache key: "draft-", the draft id's text, "-", the photo's byte count.
    QString previewCacheKey() const;

signals:
    // The photo was imported or removed by the advisor; read photoData().
    void photoDataChanged();

protected:
    void takeIn(const QUrl& url) override { importPhoto(url); }
    void showPreview() override;

private:
    QUuid m_draftId;
};
