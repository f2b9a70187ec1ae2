#pragma once

#include <QLabel>

// The label of a message the user must read whole (an error, a refusal, a reader's complaint):
// plain text, selectable with the mouse, wrapped over as many lines as it needs at word
// boundaries and, inside a word too long for a line (a path, an address), anywhere. A plain
// wrapping QLabel lets such a word run past its edge, where it is cut off. Its height follows its
// width (heightForWidth), so a layout gives it every line.
//
// The text stays exactly as set: text() is what was given. Keep the text selectable (add
// keyboard selection if wanted, never take mouse selection away): the wrapping relies on the
// label's text document, which QLabel keeps only for selectable or rich text.
class MessageLabel : public QLabel {
    Q_OBJECT
public:
    explicit MessageLabel(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void wrapAnywhere() const;
};
