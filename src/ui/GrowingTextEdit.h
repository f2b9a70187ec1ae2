#pragma once

#include <QPlainTextEdit>

// A plain-text box whose height follows its text, wrapped at the box's width, between minLines
// and maxLines lines (it scrolls beyond that). Tab moves the focus on instead of typing a tab.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingTextEdit(int minLines, int maxLines, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    int linesHeight(int lines) const;
    // The lines the text takes wrapped in a box this wide.
    int wrappedLines(int width) const;
    int m_minLines;
    int m_maxLines;
};
