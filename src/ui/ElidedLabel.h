#pragma once

// A one-line label that shortens its text with an ellipsis when it is narrower than the text,
// instead of cutting it off; the whole text is then its tooltip. It can shrink to nothing, so it
// never pushes its neighbours out of a row.

#include <QLabel>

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
