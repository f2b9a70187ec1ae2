#pragma once

#include "ui/ImageWellParts.h"
#include "ui/MessageLabel.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QFileDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QUrl;
class QVBoxLayout;

// An editor's image row: a preview (supplied by the subclass), a choose button ("Add …" /
// "Replace …", a file picker for one image), a red remove button, a hint, and the message of the
// last refused file with a warning symbol. An image file dropped on the row is taken in like a
// picked one, and a teal outline shows over the preview while a drag hovers. The well holds the
// image only as the editor's mirror: it reports every change through imageDataChanged() and never
// writes to the store.
//
// A subclass names its texts, reads a file (takeIn(), ending in acceptImage() or refuseImage())
// and redraws its preview (showPreview()); it calls refresh() once at the end of its constructor.
class ImageWell : public QWidget {
    Q_OBJECT
public:
    const std::optional<QByteArray>& imageData() const { return m_imageData; }

    // The message of the last refused file; empty when there is none. Only a later successful
    // load clears it.
    QString imageError() const { return m_imageError; }
    // Shows a message in the error row (the stored image could not be read), until the next
    // load replaces it.
    void showError(const QString& message);

    bool isImageTargeted() const { return m_ring->isTargeted(); }

    // Opens the file picker for one image file (raises the open one instead).
    void chooseImage();
    // The image goes; an earlier error message stays.
    void removeImage();

    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* removeButton() const { return m_remove; }
    // The open file picker, if any.
    QFileDialog* picker() const;

signals:
    // The image was taken in or removed by the advisor; read imageData().
    void imageDataChanged();

protected:
    struct Texts {
        QString add;
        QString replace;
        QString remove;
        QString hint;
        QString pickerTitle;
    };

    // `preview` is made without a parent; the well adopts it before its own children.
    ImageWell(QWidget* preview, DropTargetRing::Shape ringShape, Texts texts, QWidget* parent);

    QWidget* previewWidget() const { return m_preview; }
    QLabel* errorText() const { return m_errorText; }
    // Centres the buttons, hint and error column beside the preview instead of stretching it.
    void centreColumn();

    // Shows a value without emitting imageDataChanged().
    void setImageData(std::optional<QByteArray> imageData);
    // The outcomes of takeIn(): the image is replaced and the error cleared (and the change
    // reported), or the image stays and the refusal's text is shown.
    void acceptImage(QByteArray imageData);
    void refuseImage(const QString& message);

    virtual void takeIn(const QUrl& url) = 0;
    virtual void showPreview() = 0;
    void refresh();

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    Texts m_texts;
    std::optional<QByteArray> m_imageData;
    QString m_imageError;

    QWidget* m_preview;
    DropTargetRing* m_ring;
    QPushButton* m_choose;
    QPushButton* m_remove;
    QLabel* m_hint;
    QWidget* m_errorRow;
    QLabel* m_errorIcon;
    MessageLabel* m_errorText;
    QHBoxLayout* m_row = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<QFileDialog> m_picker;
};
