/*
 * Draws a fixed set of named line icons with QPainter, each in one colour on a 24 by 24 grid. Each
 * drawing function builds its paths from the small helpers at the top and strokes or fills them,
 * and table maps every name to its function once, on first use. paint looks a name up, fits the
 * grid into the largest centred square of the target rect and runs the function under a saved
 * painter state. icon renders that into pixmaps at several sizes and two device pixel ratios and
 * caches the result by name and colour, while exists lets callers test a name first.
 */
#include "ui/Symbol.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <numbers>

namespace Symbol {
namespace {

// Every symbol is drawn on a 24×24 grid; pen() strokes at a weight that reads well at 16–20 px.
using Draw = std::function<void(QPainter&, const QColor&)>;

// Round caps and joins keep line ends and corners soft at small sizes. The width is in grid units,
// so it scales with the icon: 1.7 × 16 / 24 ≈ 1.13 px at 16 px, and about 3.4 px at 48 px.
QPen pen(const QColor& color, qreal width = 1.7)
{
    QPen p(color, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// Pen and brush are set on every call, so no drawing depends on what the previous shape left on
// the painter. The brush is cleared so that a closed path is outlined, not filled.
void stroke(QPainter& p, const QColor& c, const QPainterPath& path, qreal width = 1.7)
{
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Without a pen, a filled shape keeps exactly its path's outline instead of growing by half a line
// width on each side.
void fill(QPainter& p, const QColor& c, const QPainterPath& path)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

QPainterPath circle(qreal cx, qreal cy, qreal r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath line(QPointF a, QPointF b)
{
    QPainterPath path(a);
    path.lineTo(b);
    return path;
}

// The first point starts the path and each later point extends it. The path stays open unless the
// list repeats its first point at the end, as several outlines below do; an empty list gives an
// empty path.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    return path;
}

void gauge(QPainter& p, const QColor& c)
{
    QPainterPath arc;
    // Qt measures arc angles counter-clockwise from three o'clock. Starting at 200° and sweeping
    // −220° therefore runs clockwise over the top to −20°, around the centre (12, 13) with radius
    // 9, leaving the dial open at the bottom.
    arc.arcMoveTo(QRectF(3, 4, 18, 18), 200);
    arc.arcTo(QRectF(3, 4, 18, 18), 200, -220);
    stroke(p, c, arc);
    // dots along the inside of the dial
    for (int i = 0; i < 5; ++i) {
        // The five dots sit at 200°, 145°, 90°, 35° and −20°, the same span as the arc, on radius
        // 6 around (12, 13). The sine is subtracted because screen y grows downwards; i = 2 gives
        // 90° and a dot at (12, 7).
        const qreal angle = (200.0 - 55.0 * i) * std::numbers::pi / 180.0;
        fill(p, c, circle(12 + 6 * std::cos(angle), 13 - 6 * std::sin(angle), 0.9));
    }
    // the needle at one third of the dial
    stroke(p, c, line(QPointF(12, 13), QPointF(8.2, 9.6)), 2.0);
    fill(p, c, circle(12, 13, 1.8));
}

void person2(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(9, 8.5, 3.3));
    QPainterPath body;
    body.moveTo(3, 20);
    body.cubicTo(3, 15, 6, 13.5, 9, 13.5);
    body.cubicTo(12, 13.5, 15, 15, 15, 20);
    body.closeSubpath();
    stroke(p, c, body);
    QPainterPath back;
    // The rear head is an open arc around (16.5, 8.1). Sweeping −270° from 120° ends at 210°, so
    // the quarter from 120° to 210° that faces the front head is left out.
    back.arcMoveTo(QRectF(13.2, 4.8, 6.6, 6.6), 120);
    back.arcTo(QRectF(13.2, 4.8, 6.6, 6.6), 120, -270);
    stroke(p, c, back);
    // The rear shoulder starts at x 17.3, beside the front body (which spans x 3 to 15), so the
    // two figures' lines do not cross.
    stroke(p, c, polyline({{17.3, 13.6}, {19, 13.9}, {21, 15.5}, {21.2, 19.5}, {17.5, 19.5}}));
}

void checklist(QPainter& p, const QColor& c)
{
    for (int i = 0; i < 3; ++i) {
        // Rows fall at y 5.5, 12 and 18.5. Each row has a tick at the left and a bar from x 10.5
        // to 21.
        const qreal y = 5.5 + 6.5 * i;
        stroke(p, c, polyline({{2.8, y}, {4.4, y + 1.6}, {7.4, y - 1.8}}));
        stroke(p, c, line(QPointF(10.5, y), QPointF(21, y)));
    }
}

void envelope(QPainter& p, const QColor& c)
{
    stroke(p, c, roundRect(3, 5.5, 18, 13, 2));
    stroke(p, c, polyline({{3.8, 7}, {12, 13}, {20.2, 7}}));
}

void squareAndPencil(QPainter& p, const QColor& c)
{
    // The box outline stops at (12, 4.5) on the top edge and at (19.5, 12) on the right edge,
    // leaving the top-right corner open for the pencil drawn across it.
    stroke(p, c,
           polyline({{12, 4.5},
                     {5.5, 4.5},
                     {3.5, 6.5},
                     {3.5, 18.5},
                     {5.5, 20.5},
                     {17.5, 20.5},
                     {19.5, 18.5},
                     {19.5, 12}}));
    stroke(p, c, polyline({{10, 14}, {10.6, 11.4}, {18.6, 3.4}, {20.6, 5.4}, {12.6, 13.4}, {10, 14}}));
}

void pencil(QPainter& p, const QColor& c)
{
    // A closed outline runs from the tip at (4, 20) to the far end; the short line across it marks
    // a band near that end.
    stroke(p, c, polyline({{4, 20}, {5, 15.5}, {16, 4.5}, {19.5, 8}, {8.5, 19}, {4, 20}}));
    stroke(p, c, line(QPointF(13.6, 6.9), QPointF(17.1, 10.4)));
}

void graduationCap(QPainter& p, const QColor& c)
{
    stroke(p, c, polyline({{2, 9.5}, {12, 5}, {22, 9.5}, {12, 14}, {2, 9.5}}));
    QPainterPath band;
    band.moveTo(6, 11.5);
    band.lineTo(6, 16);
    band.cubicTo(8, 18.5, 16, 18.5, 18, 16);
    band.lineTo(18, 11.5);
    stroke(p, c, band);
    stroke(p, c, line(QPointF(21, 10), QPointF(21, 16)));
}

void tray(QPainter& p, const QColor& c)
{
    // The outer tray and the inner rim with its dip share y 13 at both sides, so the two outlines
    // meet there.
    stroke(p, c, polyline({{3, 13}, {6, 5}, {18, 5}, {21, 13}, {21, 19}, {3, 19}, {3, 13}}));
    stroke(p, c, polyline({{3, 13}, {8.5, 13}, {9.5, 15.5}, {14.5, 15.5}, {15.5, 13}, {21, 13}}));
}

// The tray with two sheets in it.
void trayFull(QPainter& p, const QColor& c)
{
    tray(p, c);
    stroke(p, c, line(QPointF(8, 8), QPointF(16, 8)));
    stroke(p, c, line(QPointF(7, 10.5), QPointF(17, 10.5)));
}

void boltFill(QPainter& p, const QColor& c)
{
    QPainterPath bolt;
    bolt.moveTo(13.5, 2.5);
    bolt.lineTo(5, 13.5);
    bolt.lineTo(11.2, 13.5);
    bolt.lineTo(10, 21.5);
    bolt.lineTo(19, 10);
    bolt.lineTo(12.8, 10);
    bolt.closeSubpath();
    // The thin, round-joined pen around the filled bolt rounds its sharp points and widens the
    // bolt slightly.
    p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPath(bolt);
}

// A filled disc with the mark cut out of it, so the mark shows the background.
void discWithMark(QPainter& p, const QColor& c, const QPainterPath& mark)
{
    fill(p, c, circle(12, 12, 9.5).subtracted(mark));
}

QPainterPath strokedOutline(const QPainterPath& path, qreal width)
{
    // Turns a centre line into the filled area a pen of that width would cover, so a stroke can be
    // subtracted from a filled shape. Round caps and joins match pen().
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

void checkmarkCircleFill(QPainter& p, const QColor& c)
{
    // The check is cut out 2.2 units wide, heavier than the default stroke, so it stays readable
    // as a hole.
    discWithMark(p, c, strokedOutline(polyline({{7.5, 12.3}, {10.6, 15.3}, {16.5, 8.8}}), 2.2));
}

void exclamationCircleFill(QPainter& p, const QColor& c)
{
    // The bar and the dot are one path, so a single subtraction cuts both out of the disc.
    QPainterPath mark = strokedOutline(line(QPointF(12, 6.8), QPointF(12, 13)), 2.2);
    mark.addEllipse(QPointF(12, 16.8), 1.3, 1.3);
    discWithMark(p, c, mark);
}

void bellBadge(QPainter& p, const QColor& c)
{
    // The bell body is one closed curve: along the rim from left to right, then up the right side,
    // over the dome and down the left. The filled dot at the top right overlaps the outline.
    QPainterPath bell;
    bell.moveTo(4, 17.5);
    bell.lineTo(20, 17.5);
    bell.cubicTo(18, 15.5, 18, 14, 18, 10.5);
    bell.cubicTo(18, 6.5, 15.3, 4, 12, 4);
    bell.cubicTo(8.7, 4, 6, 6.5, 6, 10.5);
    bell.cubicTo(6, 14, 6, 15.5, 4, 17.5);
    bell.closeSubpath();
    stroke(p, c, bell);
    stroke(p, c, line(QPointF(10, 20.5), QPointF(14, 20.5)));
    fill(p, c, circle(18.8, 5.2, 3.2));
}

void building2(QPainter& p, const QColor& c)
{
    // The tall block on the left and the short block on the right share the edge at x 13.
    stroke(p, c, roundRect(3, 3.5, 10, 17, 1.2));
    stroke(p, c, roundRect(13, 9.5, 8, 11, 1.2));
    // The tall block gets two columns of windows at x 5.3 and 8.9 and three rows at y 6.2, 10 and
    // 13.8, each 1.8 square.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col)
            fill(p, c, roundRect(5.3 + col * 3.6, 6.2 + row * 3.8, 1.8, 1.8, 0.3));
    }
    fill(p, c, roundRect(16, 12.5, 2, 2, 0.3));
    fill(p, c, roundRect(16, 16, 2, 2, 0.3));
}

void rect3Group(QPainter& p, const QColor& c)
{
    stroke(p, c, roundRect(2.5, 4, 10, 16, 2));
    stroke(p, c, roundRect(14.5, 4, 7, 7, 2));
    stroke(p, c, roundRect(14.5, 13, 7, 7, 2));
}

void booksVertical(QPainter& p, const QColor& c)
{
    stroke(p, c, roundRect(3, 4, 4.5, 16, 1));
    stroke(p, c, roundRect(9, 4, 4.5, 16, 1));
    QPainterPath leaning;
    // The third book is a closed quadrilateral leaning right; its corners are given directly
    // instead of rotating a rect.
    leaning.moveTo(15.2, 5.4);
    leaning.lineTo(19.3, 4.3);
    leaning.lineTo(22.6, 19.1);
    leaning.lineTo(18.5, 20.2);
    leaning.closeSubpath();
    stroke(p, c, leaning);
    // Thinner bands cross the two upright books at y 8.
    stroke(p, c, line(QPointF(3, 8), QPointF(7.5, 8)), 1.2);
    stroke(p, c, line(QPointF(9, 8), QPointF(13.5, 8)), 1.2);
}

void calendar(QPainter& p, const QColor& c)
{
    stroke(p, c, roundRect(3, 5, 18, 16, 2.5));
    // The filled header bar covers the top of the outline, and its smaller radius of 2 keeps it
    // inside the outline's 2.5 corners.
    fill(p, c, roundRect(3, 5, 18, 4.5, 2));
    stroke(p, c, line(QPointF(8, 2.8), QPointF(8, 6.5)));
    stroke(p, c, line(QPointF(16, 2.8), QPointF(16, 6.5)));
    // Eight dots are laid out in two rows of four: x from 6.8 to 17.3 in steps of 3.5, and y at
    // 13.2 and 17.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col)
            fill(p, c, circle(6.8 + col * 3.5, 13.2 + row * 3.8, 0.95));
    }
}

void listClipboard(QPainter& p, const QColor& c)
{
    stroke(p, c, roundRect(4, 4, 16, 18, 2.2));
    // The filled clip straddles the board's top edge at y 4, half above it and half below.
    fill(p, c, roundRect(8.5, 2.2, 7, 3.6, 1.4));
    for (int i = 0; i < 3; ++i) {
        // Rows fall at y 10.5, 14.3 and 18.1, each with a dot and a line.
        const qreal y = 10.5 + 3.8 * i;
        fill(p, c, circle(8, y, 1));
        stroke(p, c, line(QPointF(11, y), QPointF(16.5, y)));
    }
}

void arrowUpDown(QPainter& p, const QColor& c)
{
    // The up arrow is on the left and the down arrow on the right; each head is a polyline whose
    // middle point is the end of its shaft.
    stroke(p, c, line(QPointF(8, 4), QPointF(8, 20)));
    stroke(p, c, polyline({{3.8, 8.2}, {8, 4}, {12.2, 8.2}}));
    stroke(p, c, line(QPointF(16, 4), QPointF(16, 20)));
    stroke(p, c, polyline({{11.8, 15.8}, {16, 20}, {20.2, 15.8}}));
}

void gearshape(QPainter& p, const QColor& c)
{
    QPainterPath gear;
    const int teeth = 8;
    // The outline takes 16 steps of π/8 (22.5°), alternating between tooth tips at radius 9.6 and
    // roots at radius 7.4. Each step adds two points at ±0.42 of a step (about ±9.45°) around its
    // middle angle. A tip or root therefore spans about 18.9°, and the slanted flank between them
    // takes the remaining 3.6°.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal mid = i * std::numbers::pi / teeth;
        const qreal r = (i % 2 == 0) ? 9.6 : 7.4;
        const qreal half = std::numbers::pi / teeth * 0.42;
        const QPointF a(12 + r * std::cos(mid - half), 12 + r * std::sin(mid - half));
        const QPointF b(12 + r * std::cos(mid + half), 12 + r * std::sin(mid + half));
        if (i == 0)
            gear.moveTo(a);
        else
            gear.lineTo(a);
        gear.lineTo(b);
    }
    // Closing joins the last root back to the first tip.
    gear.closeSubpath();
    stroke(p, c, gear, 1.6);
    stroke(p, c, circle(12, 12, 3.2), 1.6);
}

void magnifyingglass(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(10.5, 10.5, 6.2), 2.0);
    // The handle starts at (15, 15), just outside the lens of radius 6.2 around (10.5, 10.5), and
    // is drawn thicker than the ring.
    stroke(p, c, line(QPointF(15, 15), QPointF(20.5, 20.5)), 2.4);
}

void xmarkCircleFill(QPainter& p, const QColor& c)
{
    // Only the cap style is set here, unlike strokedOutline, which also rounds the joins.
    QPainterPathStroker stroker;
    stroker.setWidth(2.0);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath cross = line(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
    // Both strokes go into one path, so a single createStroke and a single subtraction cut the
    // whole cross out of the disc.
    cross.addPath(line(QPointF(15.5, 8.5), QPointF(8.5, 15.5)));
    fill(p, c, circle(12, 12, 9.5).subtracted(stroker.createStroke(cross)));
}

void infoCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.6);
    fill(p, c, circle(12, 7.8, 1.25));
    stroke(p, c, line(QPointF(12, 11), QPointF(12, 17)), 2.0);
}

void chevronLeft(QPainter& p, const QColor& c)
{
    stroke(p, c, polyline({{15, 4.5}, {7.5, 12}, {15, 19.5}}), 2.2);
}

void chevronRight(QPainter& p, const QColor& c)
{
    stroke(p, c, polyline({{9, 4.5}, {16.5, 12}, {9, 19.5}}), 2.2);
}

void emptyCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.6);
}

void driveExclamation(QPainter& p, const QColor& c)
{
    // The drive body carries a light and a slot; the badge disc at the top right overlaps its
    // corner.
    stroke(p, c, roundRect(1.5, 10, 16, 8, 2));
    fill(p, c, circle(5, 14, 1));
    stroke(p, c, line(QPointF(8, 14), QPointF(13, 14)), 1.4);
    QPainterPathStroker stroker;
    stroker.setWidth(1.6);
    stroker.setCapStyle(Qt::RoundCap);
    // The mark's bar and dot both sit on the badge's centre line, x 18.5.
    QPainterPath mark = stroker.createStroke(line(QPointF(18.5, 4.3), QPointF(18.5, 7.6)));
    mark.addEllipse(QPointF(18.5, 9.9), 0.9, 0.9);
    // The mark is cut out of the badge so it shows the background.
    fill(p, c, circle(18.5, 7, 5).subtracted(mark));
}

void plus(QPainter& p, const QColor& c)
{
    stroke(p, c, line(QPointF(12, 4.5), QPointF(12, 19.5)), 2.0);
    stroke(p, c, line(QPointF(4.5, 12), QPointF(19.5, 12)), 2.0);
}

void pauseCircleFill(QPainter& p, const QColor& c)
{
    QPainterPath bars;
    // Two bars 2.4 wide with a gap of 2 between them (8.6 to 11 and 13 to 15.4) are centred on x
    // 12 and cut out of the disc.
    bars.addRoundedRect(QRectF(8.6, 7.5, 2.4, 9), 0.8, 0.8);
    bars.addRoundedRect(QRectF(13, 7.5, 2.4, 9), 0.8, 0.8);
    fill(p, c, circle(12, 12, 9.5).subtracted(bars));
}

void exclamationTriangleFill(QPainter& p, const QColor& c)
{
    QPainterPath triangle;
    triangle.moveTo(12, 2.5);
    triangle.lineTo(22, 20.5);
    triangle.lineTo(2, 20.5);
    triangle.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(2.0);
    stroker.setCapStyle(Qt::RoundCap);
    // The bar from y 9 to 14 and the dot at 17.3 are cut out of the filled triangle as one path.
    QPainterPath mark = stroker.createStroke(line(QPointF(12, 9), QPointF(12, 14)));
    mark.addEllipse(QPointF(12, 17.3), 1.1, 1.1);
    fill(p, c, triangle.subtracted(mark));
}

// An outlined diamond holding a question mark.
void questionmarkDiamond(QPainter& p, const QColor& c)
{
    stroke(p, c, polyline({{12, 2}, {22, 12}, {12, 22}, {2, 12}, {12, 2}}), 1.6);
    QPainterPath hook;
    hook.moveTo(9.7, 10);
    hook.cubicTo(9.7, 7.2, 14.3, 7.2, 14.3, 10);
    hook.cubicTo(14.3, 11.7, 12, 11.9, 12, 13.6);
    stroke(p, c, hook, 1.7);
    fill(p, c, circle(12, 16.4, 1.05));
}

// A page with a folded corner and an upward arrow badge: bring a document in.
void docBadgeArrowUp(QPainter& p, const QColor& c)
{
    // The page outline stops at (11, 21) on the bottom and at (18, 11) on the right, leaving the
    // lower-right corner for the badge.
    stroke(p, c, polyline({{11, 21}, {6, 21}, {4, 19}, {4, 5}, {6, 3}, {13, 3}, {18, 8}, {18, 11}}));
    stroke(p, c, polyline({{13, 3}, {13, 8}, {18, 8}}), 1.4);
    // The shaft from y 20.6 up to 14.6 and the head, whose tip is at 14.3, are cut one after the
    // other out of the disc of radius 5.2 around (18, 17.5).
    fill(p, c,
         circle(18, 17.5, 5.2)
             .subtracted(strokedOutline(polyline({{18, 20.6}, {18, 14.6}}), 1.5))
             .subtracted(strokedOutline(polyline({{15.6, 16.6}, {18, 14.3}, {20.4, 16.6}}), 1.5)));
}

void calendarExclamation(QPainter& p, const QColor& c)
{
    // The outline leaves the lower-right corner open and only three of the grid dots are drawn,
    // which makes room for the exclamation mark at x 18.5.
    stroke(p, c,
           polyline({{14, 21}, {5.5, 21}, {3, 18.5}, {3, 7.5}, {5.5, 5}, {18.5, 5}, {21, 7.5}, {21, 11}}));
    fill(p, c, roundRect(3, 5, 18, 4.5, 2));
    stroke(p, c, line(QPointF(8, 2.8), QPointF(8, 6.5)));
    stroke(p, c, line(QPointF(16, 2.8), QPointF(16, 6.5)));
    fill(p, c, circle(7.5, 13.5, 0.95));
    fill(p, c, circle(11, 13.5, 0.95));
    fill(p, c, circle(7.5, 17.3, 0.95));
    stroke(p, c, line(QPointF(18.5, 13.5), QPointF(18.5, 18.5)), 2.0);
    fill(p, c, circle(18.5, 21.6, 1.1));
}

void trash(QPainter& p, const QColor& c)
{
    stroke(p, c, line(QPointF(3.5, 6), QPointF(20.5, 6)));
    stroke(p, c, polyline({{9, 6}, {9, 3.5}, {15, 3.5}, {15, 6}}));
    stroke(p, c, polyline({{5.5, 6}, {6.6, 19.2}, {8.6, 21}, {15.4, 21}, {17.4, 19.2}, {18.5, 6}}));
    // The two inner lines lean slightly inwards, following the body's taper from x 5.5 and 18.5 at
    // the top towards 6.6 and 17.4 lower down.
    stroke(p, c, line(QPointF(10, 10), QPointF(10.3, 17)), 1.4);
    stroke(p, c, line(QPointF(14, 10), QPointF(13.7, 17)), 1.4);
}

void envelopeBadge(QPainter& p, const QColor& c)
{
    // The envelope outline breaks off at (14, 5.5) and (21, 11.5), and the flap stops at (15.6,
    // 10.4), so the dot at the top right stands in a gap.
    stroke(
        p, c,
        polyline({{14, 5.5}, {5, 5.5}, {3, 7.5}, {3, 16.5}, {5, 18.5}, {19, 18.5}, {21, 16.5}, {21, 11.5}}));
    stroke(p, c, polyline({{3.8, 7}, {12, 13}, {15.6, 10.4}}));
    fill(p, c, circle(19.3, 5.3, 3.2));
}

void clock(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9));
    // The hands run from twelve o'clock down to the centre and on towards the lower right.
    stroke(p, c, polyline({{12, 6.5}, {12, 12}, {15.8, 14.3}}));
}

void exclamationCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.6);
    stroke(p, c, line(QPointF(12, 7), QPointF(12, 13)), 2.0);
    fill(p, c, circle(12, 16.5, 1.25));
}

void minusCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.6);
    stroke(p, c, line(QPointF(7.5, 12), QPointF(16.5, 12)), 2.0);
}

// Head and shoulders inside a frame, the shoulders cut by the frame's lower edge.
QPainterPath bust(qreal cx, qreal headY, qreal headR, qreal shoulderY, qreal halfWidth, qreal bottom)
{
    // This overload returns a path, so the caller chooses the stroke width. The shoulders rise to
    // shoulderY − 1 at cx and run down to bottom at cx ± halfWidth.
    QPainterPath path = circle(cx, headY, headR);
    QPainterPath shoulders;
    shoulders.moveTo(cx - halfWidth, bottom);
    shoulders.cubicTo(cx - halfWidth, shoulderY, cx - halfWidth * 0.4, shoulderY - 1, cx, shoulderY - 1);
    shoulders.cubicTo(cx + halfWidth * 0.4, shoulderY - 1, cx + halfWidth, shoulderY, cx + halfWidth, bottom);
    path.addPath(shoulders);
    return path;
}

void personCropRectangleStack(QPainter& p, const QColor& c)
{
    // The two lines above the frame, each shorter and higher than the one below, stand for the
    // stack.
    stroke(p, c, line(QPointF(6.5, 3), QPointF(17.5, 3)), 1.4);
    stroke(p, c, line(QPointF(4.5, 5.7), QPointF(19.5, 5.7)), 1.5);
    stroke(p, c, roundRect(2.5, 8.5, 19, 13, 2.2));
    // The bust's bottom of 21.5 is the frame's lower edge (8.5 + 13), so the shoulders end on it.
    stroke(p, c, bust(12, 13, 2.3, 19, 4.5, 21.5), 1.5);
}

void personCropCircleBadgeQuestion(QPainter& p, const QColor& c)
{
    // The badge's corner is cut out of the circle so the two read apart.
    QPainterPath body = bust(10.5, 9.5, 3, 17, 5.5, 19.5);
    QPainterPath ring;
    // The ring sweeps 300° from 15°, leaving the 60° gap from 315° to 15° at the lower right,
    // where the badge sits.
    ring.arcMoveTo(QRectF(1.5, 2, 18, 18), 15);
    ring.arcTo(QRectF(1.5, 2, 18, 18), 15, 300);
    p.save();
    // The clip is everything except a circle of radius 6 around the badge centre, so the ring and
    // the body stop 1.1 short of the badge disc of radius 4.9. Save and restore keep the clip from
    // reaching the badge fill below.
    QPainterPath clip;
    clip.addRect(QRectF(0, 0, 24, 24));
    clip = clip.subtracted(circle(18, 17.5, 6));
    p.setClipPath(clip, Qt::IntersectClip);
    stroke(p, c, ring, 1.6);
    stroke(p, c, body, 1.5);
    p.restore();
    QPainterPath mark;
    mark.moveTo(16.2, 15.8);
    mark.cubicTo(16.2, 14.2, 19.8, 14.2, 19.8, 15.9);
    mark.cubicTo(19.8, 17.2, 18, 17.2, 18, 18.6);
    // The question mark's hook and dot are cut out of the badge disc as one path.
    QPainterPath cut = strokedOutline(mark, 1.5);
    cut.addEllipse(QPointF(18, 20.6), 0.85, 0.85);
    fill(p, c, circle(18, 17.5, 4.9).subtracted(cut));
}

void checkmarkCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.6);
    stroke(p, c, polyline({{8, 12.3}, {10.8, 15}, {16, 9.2}}), 1.9);
}

void questionmarkCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.6);
    QPainterPath hook;
    hook.moveTo(9.4, 9.6);
    hook.cubicTo(9.4, 6.4, 14.6, 6.4, 14.6, 9.6);
    hook.cubicTo(14.6, 11.6, 12, 11.8, 12, 13.8);
    stroke(p, c, hook, 1.8);
    fill(p, c, circle(12, 16.9, 1.2));
}

// Two arrows chasing each other round a circle.
void arrowTriangle2Circlepath(QPainter& p, const QColor& c)
{
    const QRectF ring(4, 4, 16, 16);
    QPainterPath upper;
    // Both arcs sweep −130° on the same ring: the upper one from 160° to 30°, the lower one from
    // 340° to 210°. Each is the other turned half way round.
    upper.arcMoveTo(ring, 160);
    upper.arcTo(ring, 160, -130);
    QPainterPath lower;
    lower.arcMoveTo(ring, 340);
    lower.arcTo(ring, 340, -130);
    stroke(p, c, upper);
    stroke(p, c, lower);
    // Arrow heads at the ends of the two arcs (30° and 210°).
    QPainterPath heads;
    heads.moveTo(16.4, 4.1);
    heads.lineTo(19.6, 7.3);
    heads.lineTo(15.2, 8.4);
    heads.closeSubpath();
    heads.moveTo(7.6, 19.9);
    heads.lineTo(4.4, 16.7);
    heads.lineTo(8.8, 15.6);
    heads.closeSubpath();
    // A thin round pen over the fill rounds the points of the head triangles.
    p.setPen(pen(c, 1.2));
    p.setBrush(c);
    p.drawPath(heads);
}

// A drive with a clock badge: the data is being opened.
void driveTimeMachine(QPainter& p, const QColor& c)
{
    stroke(p, c, roundRect(1.5, 10, 16, 8, 2));
    fill(p, c, circle(5, 14, 1));
    stroke(p, c, line(QPointF(8, 14), QPointF(13, 14)), 1.4);
    QPainterPathStroker stroker;
    stroker.setWidth(1.4);
    stroker.setCapStyle(Qt::RoundCap);
    // The hands run up from the badge centre (18.5, 7) to y 4.2 and out to the lower right, and
    // are cut out of the badge disc.
    QPainterPath hands = stroker.createStroke(polyline({{18.5, 4.2}, {18.5, 7}, {20.4, 8.2}}));
    fill(p, c, circle(18.5, 7, 5).subtracted(hands));
}

// The export tray in front of a second square: several files at once.
void squareAndArrowUpOnSquare(QPainter& p, const QColor& c)
{
    // The back square's outline ends at (8, 6.5) and (17.5, 16), where the front square would
    // cross it.
    stroke(p, c, polyline({{8, 6.5}, {8, 4}, {9, 3}, {20, 3}, {21, 4}, {21, 15}, {20, 16}, {17.5, 16}}), 1.4);
    // The front square is open on top between x 7.5 and 11, where the arrow's shaft at x 9.25
    // leaves it.
    stroke(p, c,
           polyline({{7.5, 10.5},
                     {4, 10.5},
                     {3, 11.5},
                     {3, 20},
                     {4, 21},
                     {14.5, 21},
                     {15.5, 20},
                     {15.5, 11.5},
                     {14.5, 10.5},
                     {11, 10.5}}));
    stroke(p, c, line(QPointF(9.25, 6), QPointF(9.25, 15.5)));
    stroke(p, c, polyline({{6.5, 8.7}, {9.25, 6}, {12, 8.7}}));
}

// A folder with a small gear on its front.
void folderBadgeGearshape(QPainter& p, const QColor& c)
{
    // The folder outline stops at (12, 19.5) and (21.5, 11), leaving the lower-right corner free
    // for the gear.
    stroke(p, c,
           polyline({{12, 19.5},
                     {4, 19.5},
                     {2.5, 18},
                     {2.5, 6},
                     {4, 4.5},
                     {9, 4.5},
                     {11, 6.8},
                     {20, 6.8},
                     {21.5, 8.3},
                     {21.5, 11}}));
    stroke(p, c, line(QPointF(2.5, 10), QPointF(21.5, 10)), 1.4);
    QPainterPath gear;
    // Eight teeth of radius 1.25 are placed every 45° on a circle of radius 4.2 around (17.5,
    // 16.5), overlapping a body of radius 3.9. simplified merges them into one outline before the
    // centre hole of radius 1.5 is cut out.
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * std::numbers::pi / 4;
        gear.addEllipse(QPointF(17.5 + 4.2 * std::cos(a), 16.5 + 4.2 * std::sin(a)), 1.25, 1.25);
    }
    gear.addEllipse(QPointF(17.5, 16.5), 3.9, 3.9);
    gear = gear.simplified().subtracted(circle(17.5, 16.5, 1.5));
    fill(p, c, gear);
}

// A circle with an arrow pointing down into it: download or import.
void arrowDownCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.6);
    // The shaft ends at 16.2, just short of the head's tip at 16.4.
    stroke(p, c, line(QPointF(12, 7), QPointF(12, 16.2)), 1.8);
    stroke(p, c, polyline({{8.2, 12.6}, {12, 16.4}, {15.8, 12.6}}), 1.8);
}

// A page with a folded corner.
void doc(QPainter& p, const QColor& c)
{
    // The outline runs from the fold's top at (14, 2.8) around the page and back to it by the
    // diagonal from (18.8, 7.6); the thinner fold line is added next.
    stroke(p, c,
           polyline({{14, 2.8},
                     {7, 2.8},
                     {5.2, 4.6},
                     {5.2, 19.4},
                     {7, 21.2},
                     {17, 21.2},
                     {18.8, 19.4},
                     {18.8, 7.6},
                     {14, 2.8}}));
    stroke(p, c, polyline({{14, 2.8}, {14, 7.6}, {18.8, 7.6}}), 1.4);
}

// A calendar with a plus badge: add to the calendar.
void calendarBadgePlus(QPainter& p, const QColor& c)
{
    stroke(
        p, c,
        polyline({{12.5, 21}, {5.5, 21}, {3, 18.5}, {3, 7.5}, {5.5, 5}, {18.5, 5}, {21, 7.5}, {21, 12.5}}));
    fill(p, c, roundRect(3, 5, 18, 4.5, 2));
    stroke(p, c, line(QPointF(8, 2.8), QPointF(8, 6.5)));
    stroke(p, c, line(QPointF(16, 2.8), QPointF(16, 6.5)));
    fill(p, c, circle(7.5, 13.5, 0.95));
    fill(p, c, circle(11, 13.5, 0.95));
    fill(p, c, circle(7.5, 17.3, 0.95));
    // The plus is centred at (18.5, 18.25) and is 7.5 wide and 7.5 tall, in the corner the outline
    // leaves open.
    stroke(p, c, line(QPointF(18.5, 14.5), QPointF(18.5, 22)), 1.9);
    stroke(p, c, line(QPointF(14.75, 18.25), QPointF(22.25, 18.25)), 1.9);
}

// An open box with an arrow leaving it (export) or entering it (import).
void squareAndArrow(QPainter& p, const QColor& c, bool up)
{
    // The box is open at the top between x 8.5 and 15.5, where the arrow passes. up puts the arrow
    // head at the top (y 3); otherwise the head points down at y 14.5, inside the box.
    stroke(p, c, polyline({{8.5, 9.5}, {5, 9.5}, {5, 21}, {19, 21}, {19, 9.5}, {15.5, 9.5}}));
    if (up) {
        stroke(p, c, line(QPointF(12, 3), QPointF(12, 15)));
        stroke(p, c, polyline({{8.3, 6.6}, {12, 3}, {15.7, 6.6}}));
    } else {
        stroke(p, c, line(QPointF(12, 2.5), QPointF(12, 14.5)));
        stroke(p, c, polyline({{8.3, 10.9}, {12, 14.5}, {15.7, 10.9}}));
    }
}

void ellipsisCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9.5));
    // Three dots 4.4 apart are centred on x 12.
    for (qreal x : {7.6, 12.0, 16.4})
        fill(p, c, circle(x, 12, 1.35));
}

// Head and shoulders centred on cx, the head of radius r at cy, the shoulders down to bottom.
void bust(QPainter& p, const QColor& c, qreal cx, qreal cy, qreal r, qreal halfWidth, qreal bottom)
{
    stroke(p, c, circle(cx, cy, r));
    QPainterPath body;
    body.moveTo(cx - halfWidth, bottom);
    // Both control points sit 2.2 below the head's lowest point, so the shoulders form one arch
    // from (cx − halfWidth, bottom) to (cx + halfWidth, bottom).
    body.cubicTo(cx - halfWidth, cy + r + 2.2, cx + halfWidth, cy + r + 2.2, cx + halfWidth, bottom);
    stroke(p, c, body);
}

void person(QPainter& p, const QColor& c)
{
    bust(p, c, 12, 7.5, 3.8, 7.5, 21);
}

void personCropCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9.5));
    stroke(p, c, circle(12, 9.6, 3.2));
    QPainterPath shoulders;
    shoulders.moveTo(6.2, 18.6);
    shoulders.cubicTo(7.8, 14.6, 16.2, 14.6, 17.8, 18.6);
    stroke(p, c, shoulders);
}

void person3(QPainter& p, const QColor& c)
{
    // The two side figures are smaller and higher and are drawn before the middle one. All three
    // are strokes, so where they overlap their lines cross.
    bust(p, c, 5.2, 9.4, 2.2, 3.4, 17.5);
    bust(p, c, 18.8, 9.4, 2.2, 3.4, 17.5);
    bust(p, c, 12, 7.6, 3, 5, 20);
}

void personBadgePlus(QPainter& p, const QColor& c)
{
    bust(p, c, 9.5, 8, 3.6, 6.8, 21);
    // The plus is centred at (19, 7.5) and is 7 units across.
    stroke(p, c, line(QPointF(19, 4), QPointF(19, 11)));
    stroke(p, c, line(QPointF(15.5, 7.5), QPointF(22.5, 7.5)));
}

void personTextRectangle(QPainter& p, const QColor& c)
{
    // The card holds a small figure on the left and three text lines on the right, the last one
    // shorter.
    stroke(p, c, roundRect(2, 4, 20, 16, 2.5));
    stroke(p, c, circle(8, 10, 2.2));
    QPainterPath shoulders;
    shoulders.moveTo(4.6, 16.8);
    shoulders.cubicTo(5.4, 13.4, 10.6, 13.4, 11.4, 16.8);
    stroke(p, c, shoulders);
    stroke(p, c, line(QPointF(14, 9.5), QPointF(19, 9.5)), 1.5);
    stroke(p, c, line(QPointF(14, 13), QPointF(19, 13)), 1.5);
    stroke(p, c, line(QPointF(14, 16.5), QPointF(17.2, 16.5)), 1.5);
}

void mappinAndEllipse(QPainter& p, const QColor& c)
{
    QPainterPath pin;
    // The pin is one closed curve from its point at (12, 17.5), up round the head and back.
    pin.moveTo(12, 17.5);
    pin.cubicTo(8.5, 13.5, 6.8, 11, 6.8, 8.2);
    pin.cubicTo(6.8, 5.2, 9.2, 3, 12, 3);
    pin.cubicTo(14.8, 3, 17.2, 5.2, 17.2, 8.2);
    pin.cubicTo(17.2, 11, 15.5, 13.5, 12, 17.5);
    pin.closeSubpath();
    stroke(p, c, pin);
    fill(p, c, circle(12, 8.2, 1.7));
    QPainterPath ground;
    // The ground ellipse is centred 1.7 below the pin's point, so the point sits inside it.
    ground.addEllipse(QPointF(12, 19.2), 8, 2.6);
    stroke(p, c, ground, 1.4);
}

void dollarsignCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9.5));
    QPainterPath s;
    // The S runs from the upper right down to the lower left, and the bar crosses it from y 5.6 to
    // 18.4.
    s.moveTo(15, 9);
    s.cubicTo(14.2, 7.6, 9.2, 7.2, 9.2, 9.8);
    s.cubicTo(9.2, 12.2, 14.8, 11.6, 14.8, 14.3);
    s.cubicTo(14.8, 16.9, 9.8, 16.6, 8.9, 15.1);
    stroke(p, c, s, 1.5);
    stroke(p, c, line(QPointF(12, 5.6), QPointF(12, 18.4)), 1.5);
}

// A scalloped seal with a check mark inside.
void checkmarkSeal(QPainter& p, const QColor& c)
{
    QPainterPath seal;
    const int bumps = 12;
    // The seal is a closed zigzag of 25 points 15° apart, starting at the top (−90°, point (12,
    // 2.2)) and alternating radius 9.8 and 8.2. i = 24 lands back on the starting point.
    for (int i = 0; i <= 2 * bumps; ++i) {
        const qreal angle = std::numbers::pi * qreal(i) / bumps - std::numbers::pi / 2;
        const qreal radius = i % 2 == 0 ? 9.8 : 8.2;
        const QPointF point(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
        if (i == 0)
            seal.moveTo(point);
        else
            seal.lineTo(point);
    }
    seal.closeSubpath();
    stroke(p, c, seal, 1.5);
    stroke(p, c, polyline({{8.2, 12.3}, {10.9, 15}, {16, 9.2}}), 1.8);
}

// A clipboard with a page on it.
void docOnClipboard(QPainter& p, const QColor& c)
{
    // The board's outline ends at (10, 21) and (19.5, 9), so the page in the lower right stands in
    // front of it.
    stroke(p, c, polyline({{8.5, 4.5}, {6, 4.5}, {4.5, 6}, {4.5, 19.5}, {6, 21}, {10, 21}}));
    stroke(p, c, polyline({{15.5, 4.5}, {18, 4.5}, {19.5, 6}, {19.5, 9}}));
    stroke(p, c, roundRect(8.5, 2.8, 7, 3.4, 1.2), 1.5);
    // The page has its folded corner at the top right; the next line draws the fold.
    stroke(p, c, polyline({{17.5, 11}, {12.6, 11}, {12.6, 21.4}, {21.2, 21.4}, {21.2, 14.7}, {17.5, 11}}),
           1.5);
    stroke(p, c, polyline({{17.5, 11}, {17.5, 14.7}, {21.2, 14.7}}), 1.2);
}

void heartTextSquare(QPainter& p, const QColor& c)
{
    stroke(p, c, roundRect(3, 3, 18, 18, 3.5));
    QPainterPath heart;
    // The heart is one closed curve from its point at (12, 13.2) through both lobes, filled rather
    // than stroked.
    heart.moveTo(12, 13.2);
    heart.cubicTo(8.4, 10.8, 7.6, 9, 8.6, 7.6);
    heart.cubicTo(9.6, 6.3, 11.4, 6.6, 12, 7.9);
    heart.cubicTo(12.6, 6.6, 14.4, 6.3, 15.4, 7.6);
    heart.cubicTo(16.4, 9, 15.6, 10.8, 12, 13.2);
    heart.closeSubpath();
    fill(p, c, heart);
    stroke(p, c, line(QPointF(7.5, 16.8), QPointF(16.5, 16.8)), 1.5);
}

void briefcase(QPainter& p, const QColor& c)
{
    stroke(p, c, roundRect(2.5, 7, 19, 13.5, 2.2));
    stroke(p, c, polyline({{9, 7}, {9, 4.5}, {15, 4.5}, {15, 7}}));
    stroke(p, c, line(QPointF(2.5, 12.8), QPointF(21.5, 12.8)));
    // The filled clasp sits on the band across the middle at y 12.8.
    fill(p, c, roundRect(10.6, 11.6, 2.8, 2.4, 0.6));
}

void noteText(QPainter& p, const QColor& c)
{
    stroke(p, c, roundRect(4, 3, 16, 18, 2.5));
    // Three text lines, the last one shorter.
    stroke(p, c, line(QPointF(8, 8), QPointF(16, 8)), 1.5);
    stroke(p, c, line(QPointF(8, 12), QPointF(16, 12)), 1.5);
    stroke(p, c, line(QPointF(8, 16), QPointF(13, 16)), 1.5);
}

void chevronDown(QPainter& p, const QColor& c)
{
    stroke(p, c, polyline({{4.5, 9}, {12, 16.5}, {19.5, 9}}), 2.2);
}

void pauseCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.6);
    stroke(p, c, line(QPointF(10, 8.5), QPointF(10, 15.5)), 2.0);
    stroke(p, c, line(QPointF(14, 8.5), QPointF(14, 15.5)), 2.0);
}

// Two speech bubbles, the second behind and to the right of the first.
void bubbles(QPainter& p, const QColor& c)
{
    QPainterPath front;
    front.addRoundedRect(QRectF(2.5, 4, 12.5, 9), 3.5, 3.5);
    QPainterPath tail = polyline({{5.5, 12.5}, {4.5, 16}, {8.8, 13}});
    stroke(p, c, front, 1.6);
    stroke(p, c, tail, 1.6);
    QPainterPath back;
    // The back bubble is an open path. It starts at (17, 8.5), right of the front bubble's edge at
    // x 15, and ends at (9, 15) below that bubble, so it seems to pass behind.
    back.moveTo(17, 8.5);
    back.lineTo(18, 8.5);
    back.cubicTo(20, 8.5, 21.5, 10, 21.5, 12);
    back.lineTo(21.5, 13.5);
    back.cubicTo(21.5, 15.5, 20, 17, 18, 17);
    back.lineTo(19.2, 20.2);
    back.lineTo(14.8, 17);
    back.lineTo(12.5, 17);
    back.cubicTo(10.5, 17, 9.2, 16, 9, 15);
    stroke(p, c, back, 1.6);
}

void link(QPainter& p, const QColor& c)
{
    p.save();
    // Drawing on axes rotated −45° about the centre, the two rounded links lie along the new x
    // axis: the first from −9.5 to 1, the second from −1 to 9.5, overlapping by 2. Save and
    // restore undo the transform.
    p.translate(12, 12);
    p.rotate(-45);
    stroke(p, c, roundRect(-9.5, -3.2, 10.5, 6.4, 3.2), 1.8);
    stroke(p, c, roundRect(-1, -3.2, 10.5, 6.4, 3.2), 1.8);
    p.restore();
}

void exclamationTriangle(QPainter& p, const QColor& c)
{
    QPainterPath triangle;
    triangle.moveTo(12, 3.5);
    triangle.lineTo(21, 19.5);
    triangle.lineTo(3, 19.5);
    triangle.closeSubpath();
    stroke(p, c, triangle, 1.6);
    stroke(p, c, line(QPointF(12, 9.5), QPointF(12, 13.8)), 2.0);
    fill(p, c, circle(12, 16.6, 1.1));
}

void plusCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.6);
    stroke(p, c, line(QPointF(12, 7.5), QPointF(12, 16.5)), 1.9);
    stroke(p, c, line(QPointF(7.5, 12), QPointF(16.5, 12)), 1.9);
}

void xmarkOctagon(QPainter& p, const QColor& c)
{
    QPainterPath octagon;
    for (int i = 0; i < 8; ++i) {
        // Vertices at 22.5° plus steps of 45° on radius 9.6 put flat edges at the top, bottom and
        // sides.
        const qreal a = (22.5 + 45.0 * i) * std::numbers::pi / 180.0;
        const QPointF pt(12 + 9.6 * std::cos(a), 12 + 9.6 * std::sin(a));
        if (i == 0)
            octagon.moveTo(pt);
        else
            octagon.lineTo(pt);
    }
    octagon.closeSubpath();
    stroke(p, c, octagon, 1.6);
    stroke(p, c, line(QPointF(8.8, 8.8), QPointF(15.2, 15.2)), 1.9);
    stroke(p, c, line(QPointF(15.2, 8.8), QPointF(8.8, 15.2)), 1.9);
}

// Catalog symbols.

// A page with lines of text: a document file.
void docRichtext(QPainter& p, const QColor& c)
{
    doc(p, c);
    // Three lines at y 11, 14 and 17; the last ends at x 12.5 instead of 15.5.
    for (qreal y : {11.0, 14.0, 17.0})
        stroke(p, c, line(QPointF(8.5, y), QPointF(y == 17.0 ? 12.5 : 15.5, y)), 1.4);
}

// Symbols of the planning board.

void xmarkCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.6);
    stroke(p, c, line(QPointF(8.8, 8.8), QPointF(15.2, 15.2)), 1.8);
    stroke(p, c, line(QPointF(15.2, 8.8), QPointF(8.8, 15.2)), 1.8);
}

void nosign(QPainter& p, const QColor& c)
{
    stroke(p, c, circle(12, 12, 9), 1.8);
    // The bar's ends at (5.6, 5.6) and (18.4, 18.4) lie about 9.05 from the centre, on the ring of
    // radius 9.
    stroke(p, c, line(QPointF(5.6, 5.6), QPointF(18.4, 18.4)), 1.8);
}

void flagCheckered(QPainter& p, const QColor& c)
{
    stroke(p, c, line(QPointF(5, 3), QPointF(5, 21)), 1.8);
    // The 15 × 10 flag hanging from the pole is a 3 × 2 grid of 5-unit squares.
    stroke(p, c, roundRect(5, 4, 15, 10, 1), 1.4);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Only squares where row + col is even are filled: (0,0), (0,2) and (1,1).
            if ((row + col) % 2 != 0)
                continue;
            QPainterPath square;
            square.addRect(QRectF(5 + col * 5, 4 + row * 5, 5, 5));
            fill(p, c, square);
        }
    }
}

void line3Horizontal(QPainter& p, const QColor& c)
{
    // Lines at y 7, 12 and 17.
    for (int i = 0; i < 3; ++i)
        stroke(p, c, line(QPointF(4, 7 + i * 5), QPointF(20, 7 + i * 5)), 1.8);
}

void calendarBadgeClock(QPainter& p, const QColor& c)
{
    stroke(p, c,
           polyline({{12, 21}, {5.5, 21}, {3, 18.5}, {3, 7.5}, {5.5, 5}, {18.5, 5}, {21, 7.5}, {21, 12}}));
    fill(p, c, roundRect(3, 5, 18, 4.5, 2));
    stroke(p, c, line(QPointF(8, 2.8), QPointF(8, 6.5)));
    stroke(p, c, line(QPointF(16, 2.8), QPointF(16, 6.5)));
    fill(p, c, circle(7.5, 13.5, 0.95));
    fill(p, c, circle(11, 13.5, 0.95));
    fill(p, c, circle(7.5, 17.3, 0.95));
    // The clock badge of radius 4.6 fills the lower-right corner that the outline leaves open.
    stroke(p, c, circle(18, 18, 4.6), 1.5);
    stroke(p, c, polyline({{18, 15.6}, {18, 18}, {19.8, 19.2}}), 1.4);
}

void arrowLeftArrowRight(QPainter& p, const QColor& c)
{
    // The top arrow points right and the bottom arrow points left.
    stroke(p, c, line(QPointF(4, 8), QPointF(20, 8)));
    stroke(p, c, polyline({{15.8, 3.8}, {20, 8}, {15.8, 12.2}}));
    stroke(p, c, line(QPointF(4, 16), QPointF(20, 16)));
    stroke(p, c, polyline({{8.2, 11.8}, {4, 16}, {8.2, 20.2}}));
}

void arrowRight(QPainter& p, const QColor& c)
{
    stroke(p, c, line(QPointF(4, 12), QPointF(20, 12)), 1.9);
    stroke(p, c, polyline({{13.5, 5.5}, {20, 12}, {13.5, 18.5}}), 1.9);
}

void chevronUpChevronDown(QPainter& p, const QColor& c)
{
    stroke(p, c, polyline({{7, 9.5}, {12, 4.5}, {17, 9.5}}), 2.0);
    stroke(p, c, polyline({{7, 14.5}, {12, 19.5}, {17, 14.5}}), 2.0);
}

const QHash<QString, Draw>& table()
{
    // Built once, on the first call, and kept for the program's life; C++ runs that initialisation
    // only once. The two square.and.arrow entries bind the up flag in lambdas, because every entry
    // must take only a painter and a colour.
    static const QHash<QString, Draw> symbols{
        {QStringLiteral("gauge.with.dots.needle.33percent"), gauge},
        {QStringLiteral("person.2"), person2},
        {QStringLiteral("checklist"), checklist},
        {QStringLiteral("envelope"), envelope},
        {QStringLiteral("square.and.pencil"), squareAndPencil},
        {QStringLiteral("pencil"), pencil},
        {QStringLiteral("graduationcap"), graduationCap},
        {QStringLiteral("tray"), tray},
        {QStringLiteral("tray.full"), trayFull},
        {QStringLiteral("bolt.fill"), boltFill},
        {QStringLiteral("checkmark.circle.fill"), checkmarkCircleFill},
        {QStringLiteral("exclamationmark.circle.fill"), exclamationCircleFill},
        {QStringLiteral("bell.badge"), bellBadge},
        {QStringLiteral("building.2"), building2},
        {QStringLiteral("square.and.arrow.up"),
         [](QPainter& p, const QColor& c) { squareAndArrow(p, c, true); }},
        {QStringLiteral("square.and.arrow.down"),
         [](QPainter& p, const QColor& c) { squareAndArrow(p, c, false); }},
        {QStringLiteral("ellipsis.circle"), ellipsisCircle},
        {QStringLiteral("person"), person},
        {QStringLiteral("person.crop.circle"), personCropCircle},
        {QStringLiteral("person.3"), person3},
        {QStringLiteral("person.badge.plus"), personBadgePlus},
        {QStringLiteral("person.text.rectangle"), personTextRectangle},
        {QStringLiteral("mappin.and.ellipse"), mappinAndEllipse},
        {QStringLiteral("dollarsign.circle"), dollarsignCircle},
        {QStringLiteral("heart.text.square"), heartTextSquare},
        {QStringLiteral("briefcase"), briefcase},
        {QStringLiteral("note.text"), noteText},
        {QStringLiteral("chevron.down"), chevronDown},
        {QStringLiteral("rectangle.3.group"), rect3Group},
        {QStringLiteral("books.vertical"), booksVertical},
        {QStringLiteral("calendar"), calendar},
        {QStringLiteral("list.bullet.clipboard"), listClipboard},
        {QStringLiteral("arrow.up.arrow.down"), arrowUpDown},
        {QStringLiteral("gearshape"), gearshape},
        {QStringLiteral("magnifyingglass"), magnifyingglass},
        {QStringLiteral("xmark.circle.fill"), xmarkCircleFill},
        {QStringLiteral("info.circle"), infoCircle},
        {QStringLiteral("chevron.left"), chevronLeft},
        {QStringLiteral("chevron.right"), chevronRight},
        {QStringLiteral("circle"), emptyCircle},
        {QStringLiteral("externaldrive.badge.exclamationmark"), driveExclamation},
        {QStringLiteral("plus"), plus},
        {QStringLiteral("checkmark.circle"), checkmarkCircle},
        {QStringLiteral("checkmark.seal"), checkmarkSeal},
        {QStringLiteral("doc.on.clipboard"), docOnClipboard},
        {QStringLiteral("questionmark.circle"), questionmarkCircle},
        {QStringLiteral("arrow.triangle.2.circlepath"), arrowTriangle2Circlepath},
        {QStringLiteral("externaldrive.badge.timemachine"), driveTimeMachine},
        {QStringLiteral("pause.circle.fill"), pauseCircleFill},
        {QStringLiteral("exclamationmark.triangle.fill"), exclamationTriangleFill},
        {QStringLiteral("questionmark.diamond"), questionmarkDiamond},
        {QStringLiteral("doc.badge.arrow.up"), docBadgeArrowUp},
        {QStringLiteral("calendar.badge.exclamationmark"), calendarExclamation},
        {QStringLiteral("trash"), trash},
        {QStringLiteral("envelope.badge"), envelopeBadge},
        {QStringLiteral("clock"), clock},
        {QStringLiteral("exclamationmark.circle"), exclamationCircle},
        {QStringLiteral("minus.circle"), minusCircle},
        {QStringLiteral("person.crop.rectangle.stack"), personCropRectangleStack},
        {QStringLiteral("person.crop.circle.badge.questionmark"), personCropCircleBadgeQuestion},
        {QStringLiteral("pause.circle"), pauseCircle},
        {QStringLiteral("bubble.left.and.bubble.right"), bubbles},
        {QStringLiteral("link"), link},
        {QStringLiteral("exclamationmark.triangle"), exclamationTriangle},
        {QStringLiteral("arrow.down.circle"), arrowDownCircle},
        {QStringLiteral("doc"), doc},
        {QStringLiteral("calendar.badge.plus"), calendarBadgePlus},
        {QStringLiteral("square.and.arrow.up.on.square"), squareAndArrowUpOnSquare},
        {QStringLiteral("folder.badge.gearshape"), folderBadgeGearshape},
        {QStringLiteral("plus.circle"), plusCircle},
        {QStringLiteral("xmark.octagon"), xmarkOctagon},
        // Catalog symbols.
        {QStringLiteral("doc.richtext"), docRichtext},
        {QStringLiteral("xmark.circle"), xmarkCircle},
        {QStringLiteral("nosign"), nosign},
        {QStringLiteral("flag.checkered"), flagCheckered},
        {QStringLiteral("line.3.horizontal"), line3Horizontal},
        {QStringLiteral("calendar.badge.clock"), calendarBadgeClock},
        {QStringLiteral("arrow.left.arrow.right"), arrowLeftArrowRight},
        {QStringLiteral("arrow.right"), arrowRight},
        {QStringLiteral("chevron.up.chevron.down"), chevronUpChevronDown},
    };
    return symbols;
}

} // namespace

bool exists(QStringView name)
{
    // The hash needs a QString key, so the view is converted first; names must match exactly, case
    // included.
    return table().contains(name.toString());
}

void paint(QPainter& painter, const QRectF& rect, QStringView name, const QColor& color)
{
    const auto it = table().constFind(name.toString());
    // An unknown name draws nothing and leaves the painter untouched.
    if (it == table().cend())
        return;
    // The grid is fitted into the largest centred square of the rect. For a 40 × 20 rect at the
    // origin, side is 20, the origin moves to (10, 0) and the scale is 20 / 24 ≈ 0.83.
    const qreal side = std::min(rect.width(), rect.height());
    // Save and restore undo the transform, the render hint and the pen and brush the drawing sets,
    // so the caller's painter comes back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    (*it)(painter, color);
    painter.restore();
}

QIcon icon(QStringView name, const QColor& color)
{
    // Drawing ten pixmaps is slow next to a lookup, and screens ask for the same few icons in
    // the same few colours again and again (a list of cards asks for each on every card).
    static QHash<QString, QIcon> cache;
    // The key joins the name and the colour with its alpha in hex, such as "plus#ff000000" for
    // opaque black, so another colour or opacity gets its own icon.
    const QString key = name.toString() + QLatin1Char('#') + QString::number(color.rgba(), 16);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    QIcon result;
    for (int size : {16, 20, 24, 32, 48}) {
        for (qreal dpr : {1.0, 2.0}) {
            // The pixel size is the logical size times dpr; 24 at 2.0 gives a 48 × 48 pixmap,
            // while paint still works in 24 logical units.
            QPixmap pixmap(QSize(size, size) * dpr);
            pixmap.setDevicePixelRatio(dpr);
            // A transparent start leaves only the symbol's shapes opaque.
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            paint(painter, QRectF(0, 0, size, size), name, color);
            painter.end();
            result.addPixmap(pixmap);
        }
    }
    // An unknown name still yields an icon made of transparent pixmaps, and it is cached like any
    // other.
    cache.insert(key, result);
    return result;
}

} // namespace Symbol
