#pragma once

// A wrapping label that shows at most a given number of lines: when its text needs more, the
// last shown line ends in an ellipsis and the whole text becomes the tooltip.

#include <QLabel>

class LineLimitedLabel : public QLabel {
    Q_OBJECT
public:
    explicit LineLimitedLabel(int maximumLines, QWidget* parent = nullptr);

    // The whole text (as displayText clamps it); text() is what is shown.
    QString fullText() const { return m_fullText; }
    void setFullText(const QString& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The text laid out in width, cut to the line limit; *lines gets the lines it takes and *cut
    // whether text was left out (either may be null).
    QString fitted(int width, int* lines, bool* cut) const;
    void relayout();

    QString m_fullText;
    int m_maximumLines;
};
