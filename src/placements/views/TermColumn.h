#pragma once

// The container of one term column of the planning board: 270 points wide, at least 440 high,
// its content 10 points apart inside a padding of 12, on a faint rounded fill whose border shows
// a drag over it (teal, or red while the drag would be refused). It takes plain-text drops and
// reports entering, leaving and dropping to the board, which decides what they mean.

#include "model/AcademicTerm.h"

#include <QColor>
#include <QWidget>

class QVariantAnimation;
class TallLayout;

class TermColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 270;

    explicit TermColumn(AcademicTerm term, QWidget* parent = nullptr);

    AcademicTerm term() const { return m_term; }
    void setTerm(AcademicTerm term) { m_term = term; }
    TallLayout* contentLayout() const { return m_layout; }

    enum class Border { idle, targeted, refused };
    Border border() const { return m_border; }
    // Changes the border, easing into the new colour and width.
    void setBorder(Border border);
    // The border as drawn now (between two borders while it eases).
    QColor shownColor() const;
    qreal shownWidth() const;

signals:
    void dragEntered();
    void dragLeft();
    void textDropped(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QColor borderColor(Border border) const;
    static qreal borderWidth(Border border) { return border == Border::idle ? 1 : 2; }

    AcademicTerm m_term;
    TallLayout* m_layout;
    Border m_border = Border::idle;
    // Where the running fade started, and how far it is.
    QColor m_fromColor;
    qreal m_fromWidth = 1;
    qreal m_progress = 1;
    QVariantAnimation* m_fade;
};
