#pragma once

#include "ui/WrappedText.h"

#include <QClipboard>
#include <QLabel>

// The label of a message the user must read whole (an error, a refusal, a reader's complaint):
// plain text, selectable with the mouse, wrapped over as many lines as it needs at word
// boundaries and, inside a word too long for a line (a path, an address), anywhere. A plain
// wrapping QLabel lets such a word run past its edge, where it is cut off, and lays its text out
// again on every measurement. Its height follows its width (heightForWidth), so a layout gives it
// every line.
//
// The text is laid out by a WrappedText::Layout, once per width, and the size hints, the heights
// and the painting all use that one layout; QLabel only keeps the text (text() is what was given,
// and what accessibility reads), its font, alignment and margin. The selection is the label's own:
// call setText, setTextInteractionFlags and the selection functions below on a MessageLabel, never
// through a QLabel pointer (QLabel's are not virtual and would act on a selection that is not
// shown).
class MessageLabel : public QLabel {
    Q_OBJECT
public:
    explicit MessageLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);

    // Qt::TextSelectableByMouse (the default) and Qt::TextSelectableByKeyboard; any other flag is
    // ignored. A selectable label takes the focus when clicked, as a QLabel does.
    void setTextInteractionFlags(Qt::TextInteractionFlags flags);
    Qt::TextInteractionFlags textInteractionFlags() const { return m_interaction; }

    // The selection, in positions of text() (start and length as QLabel::setSelection takes them).
    void setSelection(int start, int length);
    bool hasSelectedText() const;
    QString selectedText() const;
    // The first selected position, or -1 when nothing is selected.
    int selectionStart() const;

    // The width of the widest line painted at the label's current width.
    int widestLine() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The layout of the current text() in the current font and alignment; a text set through
    // QLabel's own setText is noticed here, and drops the selection.
    WrappedText::Layout& layout() const;
    // Room around the text: the contents margins and the margin.
    QSize extra() const;
    QRect textArea() const;
    QPoint textOrigin() const;
    int positionAt(QPoint point) const;
    void select(int anchor, int cursor);
    void copySelection(QClipboard::Mode mode) const;

    mutable WrappedText::Layout m_layout;
    Qt::TextInteractionFlags m_interaction;
    int m_anchor = 0;
    int m_cursor = 0;
    bool m_dragging = false;
};
