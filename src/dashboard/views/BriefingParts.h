#pragma once

// The pieces the Dashboard screen is drawn with: the metric tile, the briefing section box with
// its header line and count pill, and the fonts and colours they share.

#include "dashboard/DashboardBriefing.h"
#include "ui/SurfaceCard.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QFont>
#include <QString>
#include <QWidget>

class LinkButton;
class QLabel;
class QVBoxLayout;

namespace BriefingLook {

Theme::Color color(BriefingTint tint);

// Fonts relative to a widget's own: subheadline, callout, caption and the smallest caption.
QFont subheadline(const QWidget* widget, QFont::Weight weight = QFont::Normal);
QFont callout(const QWidget* widget, QFont::Weight weight = QFont::Normal);
QFont caption(const QWidget* widget, QFont::Weight weight = QFont::Normal);
QFont caption2(const QWidget* widget, QFont::Weight weight = QFont::Normal);

// A symbol drawn side pixels square in a tint, hidden from assistive technology.
QLabel* symbol(const QString& name, const QColor& color, int side, QWidget* parent = nullptr);

} // namespace BriefingLook

// One of the four metric tiles: a symbol and title, a large value and a one-line caption on a
// rounded rectangle washed with the tint. The whole tile is one button whose accessible name
// reads "<title>: <value>, <caption>".
class MetricTileButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit MetricTileButton(QWidget* parent = nullptr);

    const DashboardBriefing::MetricTile& tile() const { return m_tile; }
    void setTile(const DashboardBriefing::MetricTile& tile);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont titleFont() const;
    QFont valueFont() const;
    QFont captionFont() const;

    DashboardBriefing::MetricTile m_tile{{}, {}, {}, {}, BriefingTint::teal, SidebarSection::dashboard};
};

// The count beside a section's title, in the section's tint on a capsule of the same colour.
class CountPill : public QWidget {
    Q_OBJECT
public:
    explicit CountPill(QWidget* parent = nullptr);

    qsizetype count() const { return m_count; }
    void set(qsizetype count, BriefingTint tint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont pillFont() const;

    qsizetype m_count = 0;
    BriefingTint m_tint = BriefingTint::teal;
};

// One box of the briefing: a header line (symbol, title, count, and an optional link at the
// trailing end) above a body that the screen fills with rows.
class BriefingBox : public SurfaceCard {
    Q_OBJECT
public:
    BriefingBox(const QString& symbol, const QString& title, QWidget* parent = nullptr);

    // Sets the tint and the count; linkTitle empty hides the link.
    void setHeader(BriefingTint tint, qsizetype count, const QString& linkTitle);
    QString title() const;
    BriefingTint tint() const { return m_tint; }
    qsizetype count() const { return m_pill->count(); }
    LinkButton* headerLink() const { return m_link; }
    void setSymbol(const QString& name);

    // The rows; clearBody() deletes them.
    QVBoxLayout* body() const { return m_body; }
    void clearBody();

signals:
    void linkActivated();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateSymbol();

    QString m_symbolName;
    BriefingTint m_tint = BriefingTint::teal;
    QLabel* m_symbol;
    QLabel* m_title;
    CountPill* m_pill;
    LinkButton* m_link;
    QVBoxLayout* m_body;
};
