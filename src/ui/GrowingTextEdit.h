#pragma once

#include <QPlainTextEdit>

// A plain-text box whose height follows its text between minLines and maxLines lines (it
// scrolls beyond that). Tab moves the focus on instead of typing a tab.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingTextEdit(int minLines, int maxLines, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int linesHeight(int lines) const;
    int m_minLines;
    int m_maxLines;
};
