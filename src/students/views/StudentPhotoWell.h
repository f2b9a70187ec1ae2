#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <optional>

class QFileDialog;
class QLabel;
class QPushButton;
class DropTargetRing;
class StudentAvatar;

// The "Profile Photo" row of the student editor: a preview of the draft's photo, "Add Photo…" /
// "Replace Photo…" (a file picker), "Remove Photo", a hint, and the message of the last failed
// import. An image file dropped on the row is imported like a picked one. The well holds the
// draft's photo only as the editor's mirror: it reports every change through photoDataChanged()
// and never writes to the store.
class StudentPhotoWell : public QWidget {
    Q_OBJECT
public:
    explicit StudentPhotoWell(QWidget* parent = nullptr);

    // The draft's id, used in the preview's cache key.
    QUuid draftId() const { return m_draftId; }
    void setDraftId(const QUuid& id);

    // The draft's normalised photo (none: no photo). setPhotoData() shows the editor's value
    // without emitting photoDataChanged().
    const std::optional<QByteArray>& photoData() const { return m_photoData; }
    void setPhotoData(std::optional<QByteArray> photoData);

    // The message of the last failed import; empty when there is none. Only a successful import
    // clears it.
    QString photoError() const { return m_photoError; }
    // Shows a message in the error row (the stored photo could not be read), until the next
    // import replaces it.
    void showError(const QString& message);

    bool isChoosingPhoto() const { return m_picker != nullptr; }
    bool isPhotoTargeted() const;

    // Takes in an image file: size test, read, normalise as a student photo (JPEG on white). On
    // success the photo is replaced and the error cleared; on failure the photo stays and the
    // error's text is shown. A URL that is not a local file is unreadable.
    void importPhoto(const QUrl& url);

    // Opens the file picker for one image file ("Add Photo…" / "Replace Photo…").
    void choosePhoto();
    // Removes the photo ("Remove Photo"); an earlier error message stays.
    void removePhoto();

    // The preview's cache key: "draft-", the draft id's text, "-", the photo's byte count.
    QString previewCacheKey() const;

Q_SIGNALS:
    // The photo was imported or removed by the advisor; read photoData().
    void photoDataChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setPhotoTargeted(bool targeted);
    void refresh();
    void applyColours();

    QUuid m_draftId;
    std::optional<QByteArray> m_photoData;
    QString m_photoError;

    StudentAvatar* m_preview;
    DropTargetRing* m_targetRing;
    QPushButton* m_chooseButton;
    QPushButton* m_removeButton;
    QLabel* m_hint;
    QWidget* m_errorRow;
    QLabel* m_errorIcon;
    QLabel* m_errorText;
    QFileDialog* m_picker = nullptr;
};
