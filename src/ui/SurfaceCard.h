#pragma once

#include "ui/Theme.h"
#include "ui/TopColumnLayout.h"

#include <QFrame>

#include <optional>

class QLabel;

// A card on the surface colour: an optional heading in the ink colour, then the caller's
// content, padded on all sides, stretched to the full width. A tint washes the background at
// opacity 0.05 and draws the border at 0.24; without one the border is the subtle fill.
class SurfaceCard : public QFrame {
    Q_OBJECT
public:
    SurfaceCard(std::optional<QString> title, std::optional<Theme::Color> tint, int padding,
                QWidget* parent = nullptr);

    // The layout below the heading that holds the card's content (12 points between items), at
    // the top of the card; it keeps to its preferred width unless told to fill the width.
    TopColumnLayout* contentLayout() const { return m_layout; }
    // Adds a widget to the content; the card takes ownership.
    void addContent(QWidget* widget);

    std::optional<QString> title() const { return m_title; }
    std::optional<Theme::Color> tint() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateTitleColor();

    std::optional<QString> m_title;
    std::optional<Theme::Color> m_tint;
    QLabel* m_titleLabel = nullptr;
    TopColumnLayout* m_layout;
};
