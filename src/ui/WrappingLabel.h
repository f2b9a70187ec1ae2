#pragma once

#include <QHash>
#include <QLabel>

// A plain-text label that wraps at word boundaries and remembers the heights it measured for the
// widths it was asked about. QLabel lays its text out anew on every heightForWidth() call, and a
// long scrolling list of cards asks for every label's height many times per layout pass.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(const QString& text = {}, QWidget* parent = nullptr);

    // Replaces the text (and forgets the measured heights).
    void setText(const QString& text);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    mutable QHash<int, int> m_heights;
};
