#pragma once

#include <QByteArray>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class PartnerLogo;
class QLabel;
class QPushButton;
class DropTargetRing;

// The "Logo" row of the partner editor: a 72-point preview of the sheet's logo, "Add Logo…" /
// "Replace Logo…" (a file picker for one image), "Remove Logo", a hint, and the message of the
// last refused file. An image file dropped on the row is taken in like a picked one; a teal
// outline shows while a drag hovers. The well never writes to the store.
class PartnerLogoWell : public QWidget {
    Q_OBJECT
public:
    explicit PartnerLogoWell(QWidget* parent = nullptr);

    const std::optional<QByteArray>& logoData() const { return m_logoData; }
    // Shows the sheet's logo without emitting logoDataChanged().
    void setLogoData(std::optional<QByteArray> logoData);
    // Shows a message in the error row (the stored logo could not be read), until the next
    // import replaces it.
    void showError(const QString& message);
    // The partner's name as typed (handed to the preview).
    void setName(const QString& name);

    // The message of the last refused file; only a later successful load clears it.
    QString logoError() const { return m_logoError; }
    bool isLogoTargeted() const;

    // "draft-logo-" and the logo's byte count (0 without a logo).
    QString previewCacheKey() const;

    // Takes in one file (size test, read, normalise keeping transparency): the logo is replaced and
    // the error cleared, or the logo stays and the refusal's text is shown.
    void loadLogo(const QUrl& url);
    // Opens the file picker for one image file.
    void chooseLogo();
    // "Remove Logo": the logo goes; an earlier error message stays.
    void removeLogo();

    PartnerLogo* preview() const { return m_preview; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* removeButton() const { return m_remove; }
    QFileDialog* picker() const { return m_picker; }

Q_SIGNALS:
    void logoDataChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setTargeted(bool targeted);
    void refresh();
    void applyColours();

    std::optional<QByteArray> m_logoData;
    QString m_name;
    QString m_logoError;

    PartnerLogo* m_preview;
    DropTargetRing* m_ring;
    QPushButton* m_choose;
    QPushButton* m_remove;
    QLabel* m_hint;
    QWidget* m_errorRow;
    QLabel* m_errorIcon;
    QLabel* m_errorText;
    QPointer<QFileDialog> m_picker;
};
