#pragma once

#include <QHash>
#include <QLabel>

// A plain-text label of record text (clamped by displayText) that wraps at word boundaries and remembers the
// heights it measured for the widths it was asked about, for as long as its text and font stay the same.
// QLabel lays its text out anew on every heightForWidth() call, and a long scrolling list of cards asks for
// every label's height many times per layout pass.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(const QString& text = {}, QWidget* parent = nullptr);

    // Shows text as displayText clamps it (hides QLabel::setText, which is not virtual).
    void setText(const QString& text);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    mutable QString m_measuredText;
    mutable QHash<int, int> m_heights;
};
