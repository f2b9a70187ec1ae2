#pragma once

// A one-line label that shortens its text with an ellipsis when it is narrower than the text,
// instead of cutting it off; the whole text is then its tooltip. It can shrink to nothing, so it
// never pushes its neighbours out of a row.

#include <QLabel>

// The one shortening of a line of text to a width, which ElidedLabel and LinkButton share.
// The width text takes in font, rounded up to whole pixels: given that much room it shows whole.
int wholeTextWidth(const QString& text, const QFont& font);
// text as it shows in width pixels of font: whole where it fits (wholeTextWidth), otherwise
// shortened with an ellipsis at the end.
QString elidedToWidth(const QString& text, const QFont& font, int width);

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The whole text (as displayText clamps it); text() is what is shown.
    QString fullText() const { return m_fullText; }
    void setFullText(const QString& text);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_fullText;
};
