#pragma once

// The smaller pieces of a term column: the suggestion tile of a capstone that should follow a
// co-op, the dashed placeholder of an empty column, the red hint of a refused drag, and the menu
// of the two card kinds.

#include "model/Enums.h"
#include "ui/Theme.h"

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class PracticumPlacement;
class QLabel;
class QMenu;
class SymbolLabel;

// A button showing a co-op's suggested capstone: "Suggested capstone", the co-op's student and
// partner, what it follows, and in red why the capstone cannot be planned there (when given).
// Drawn on a faint blue fill with a dashed blue border; Return, Space or a click plans it.
class SuggestionTile : public QPushButton {
    Q_OBJECT
public:
    // warning: the capstone's ineligibility in this term, shown in red; none shows nothing.
    SuggestionTile(const PracticumPlacement& coop, const std::optional<QString>& warning,
                   QWidget* parent = nullptr);

    // The texts shown, top to bottom.
    QStringList lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QLabel*> m_lines;
};

// "Drag a student or card here, or add one with +" in a dashed frame at least 90 points high.
class ColumnPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit ColumnPlaceholder(QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
};

// Strokes a dashed rounded outline (5 on, 4 off) inside rect.
void paintDashedOutline(QWidget* widget, const QColor& fill, const QColor& line, qreal radius);

// The red hint of a column a refused drag is over: the "nosign" symbol and the reason.
class HintBox : public QWidget {
    Q_OBJECT
public:
    explicit HintBox(QWidget* parent);
    void setText(const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolLabel* m_label;
};

// A menu of the two kinds of card, each with its symbol, calling chosen.
QMenu* kindMenu(QWidget* parent, const std::function<void(PracticumKind)>& chosen);
