#pragma once

#include <QPushButton>
#include <QUrl>

// A text link: a flat button drawn in the accent (link) colour, underlined while hovered, one Tab
// stop showing the focus ring, and pressed with Space or Return. Made with an address, it opens it in the
// default browser (or says that nothing could) and shows it as its tooltip; made without one, it only emits
// clicked() (a link-style button that navigates inside the application). Its text and its tooltip show
// what a label shows of them (displayText); the address it opens stays whole.
class LinkButton : public QPushButton {
    Q_OBJECT
public:
    LinkButton(const QString& text, const QUrl& url, QWidget* parent = nullptr);
    explicit LinkButton(const QString& text, QWidget* parent = nullptr);

    QUrl url() const { return m_url; }

    // Lets the link be narrower than its text, which it then shortens with an ellipsis at the end
    // (the owner gives it a tooltip that holds the whole text). Off by default: the link keeps
    // the width of its text.
    void setElidesText(bool elides);
    // The text as painted (cut as a label cuts it), shortened where the link is narrower than it.
    QString shownText() const;

signals:
    // Emitted after the address was handed to the desktop.
    void opened(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

public:
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The text without the doubled ampersands that keep an "&" from making a mnemonic, as a label
    // lays it out (displayText): a stored name or address can be megabytes long, and only what a
    // label shows of it is measured, shortened and painted.
    QString plainText() const;

    QUrl m_url;
    bool m_hovered = false;
    bool m_elidesText = false;
};
