#pragma once

#include "ui/ImageWell.h"

#include <QByteArray>
#include <QUrl>

#include <optional>

class PartnerLogo;

// The "Logo" row of the partner editor: a 72-point preview of the sheet's logo, "Add Logo…" /
// "Replace Logo…" (a file picker for one image), "Remove Logo", a hint, and the message of the
// last refused file. An image file dropped on the row is taken in like a picked one; a teal
// outline shows while a drag hovers. The well never writes to the store.
class PartnerLogoWell : public ImageWell {
    Q_OBJECT
public:
    explicit PartnerLogoWell(QWidget* parent = nullptr);

    const std::optional<QByteArray>& logoData() const { return imageData(); }
    // Shows the sheet's logo without emitting logoDataChanged().
    void setLogoData(std::optional<QByteArray> logoData) { setImageData(std::move(logoData)); }
    // The partner's name as typed (handed to the preview).
    void setName(const QString& name);

    // The message of the last refused file; only a later successful load clears it.
    QString logoError() const { return imageError(); }
    bool isLogoTargeted() const { return isImageTargeted(); }

    // "draft-logo-" and the logo's byte count (0 without a logo).
    QString previewCacheKey() const;

    // Takes in one file (size test, read, normalise keeping transparency): the logo is replaced and
    // the error cleared, or the logo stays and the refusal's text is shown.
    void loadLogo(const QUrl& url);
    // Opens the file picker for one image file.
    void chooseLogo() { chooseImage(); }
    // "Remove Logo": the logo goes; an earlier error message stays.
    void removeLogo() { removeImage(); }

    PartnerLogo* preview() const;

signals:
    void logoDataChanged();

protected:
    void takeIn(const QUrl& url) override { loadLogo(url); }
    void showPreview() override;

private:
    QString m_name;
};
