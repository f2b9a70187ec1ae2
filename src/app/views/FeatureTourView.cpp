/*
 * Builds the tour's page, a fixed 760×560 area in which one slide widget fills the whole space and
 * a translucent control bar lies over its foot. The bar holds Previous, the page dots and the
 * primary button. Moving between pages changes the index; showSlide then builds a fresh slide
 * widget, replaces the old one, may fade it in, and refreshes the buttons, the Done shortcut and
 * the dots. The dots read the index back from the view when they paint. Done, whether clicked or
 * given by Return or Enter on the last slide, is only reported through a signal, and closing is
 * left to whoever listens.
 */
#include "app/views/FeatureTourView.h"

#include "ui/ReturnPress.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadialGradient>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int tourWidth = 760;
constexpr int tourHeight = 560;

// The welcome slide's title picture: the application's name on a teal field.
class TitlePicture : public QWidget {
public:
    explicit TitlePicture(QWidget* parent)
        : QWidget(parent)
    {
        setAccessibleName(QStringLiteral("Orvane — Lumaro"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        const bool dark = Theme::isDark(palette());
        QLinearGradient field(r.topLeft(), r.bottomRight());
        // One fixed pair of colours for a dark palette and one for a light palette, laid as a
        // diagonal gradient from top left to bottom right.
        field.setColorAt(0, dark ? QColor(0x0E, 0x2A, 0x38) : QColor(0x1B, 0x5E, 0x7E));
        field.setColorAt(1, dark ? QColor(0x10, 0x3C, 0x3A) : QColor(0x24, 0x8C, 0x86));
        p.fillRect(r, field);

        // Soft discs of the palette's accents behind the name.
        const struct {
            QPointF centre;
            qreal radius;
            Theme::Color color;
        } discs[] = {{{0.12, 0.18}, 0.42, Theme::teal},
                     {{0.88, 0.22}, 0.36, Theme::berry},
                     {{0.78, 0.92}, 0.44, Theme::green},
                     {{0.18, 0.95}, 0.30, Theme::blue}};
        for (const auto& disc : discs) {
            // Centres are fractions of the picture's size, and every radius is scaled by width. At
            // 760×560 the teal disc sits at (91.2, 100.8) with radius 319.2. Each disc fades from
            // 42% opacity to clear, and all four are painted over the whole rect so that they
            // blend.
            const QPointF c(r.width() * disc.centre.x(), r.height() * disc.centre.y());
            const qreal radius = r.width() * disc.radius;
            QRadialGradient glow(c, radius);
            QColor inner = QColor::fromRgb(disc.color.dark);
            inner.setAlphaF(0.42f);
            QColor outer = inner;
            outer.setAlphaF(0);
            glow.setColorAt(0, inner);
            glow.setColorAt(1, outer);
            p.fillRect(r, glow);
        }

        // Four sidebar-style tiles above the name.
        const QStringList symbols{QStringLiteral("person.2"), QStringLiteral("bell.badge"),
                                  QStringLiteral("checklist"), QStringLiteral("calendar")};
        const qreal tile = 56, gap = 18;
        // Starts half the row's width left of centre so that the row is centred. Four tiles of 56
        // and three gaps of 18 make 278, so at width 760 the first tile starts at 241.
        qreal x = r.center().x() - (symbols.size() * tile + (symbols.size() - 1) * gap) / 2;
        const qreal y = r.height() * 0.25;
        for (const QString& name : symbols) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(x, y, tile, tile), 14, 14);
            p.fillPath(shape, QColor(255, 255, 255, 38));
            p.setPen(QPen(QColor(255, 255, 255, 70), 1));
            p.drawPath(shape);
            Symbol::paint(p, QRectF(x + 14, y + 14, tile - 28, tile - 28), name, Qt::white);
            x += tile + gap;
        }

        QFont name = font();
        name.setPointSizeF(54);
        name.setWeight(QFont::Bold);
        name.setLetterSpacing(QFont::PercentageSpacing, 104);
        p.setFont(name);
        p.setPen(Qt::white);
        // The name fills a band from 42% to 62% of the height, and the short rule at 64% sits just
        // below it.
        p.drawText(QRectF(0, r.height() * 0.42, r.width(), r.height() * 0.2), Qt::AlignCenter,
                   QStringLiteral("Orvane"));
        p.setPen(QPen(QColor(255, 255, 255, 150), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.center().x() - 36, r.height() * 0.64),
                   QPointF(r.center().x() + 36, r.height() * 0.64));
    }
};

// The icon tile: the slide's symbol on a rounded square of its colour at opacity 0.12.
class IconTile : public QWidget {
public:
    IconTile(const QString& symbol, Theme::Color tint, QWidget* parent)
        : QWidget(parent)
        , m_symbol(symbol)
        , m_tint(tint)
    {
        setFixedSize(104, 104);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 24, 24);
        // The same tint is resolved at 0.12 for the rounded background and at full strength for
        // the symbol, which is inset 26 on each side of the 104 square.
        p.fillPath(shape, m_tint.resolve(this, 0.12));
        Symbol::paint(p, QRectF(26, 26, 52, 52), m_symbol, m_tint.resolve(this));
    }

private:
    QString m_symbol;
    Theme::Color m_tint;
};

// Builds a new widget on each call; replacing the old one is left to the caller. Welcome gets the
// full-bleed title picture. Every other slide gets a column of icon, heading and detail, centred
// vertically by equal stretches above and below.
QWidget* makeSlideView(FeatureTourSlide slide, QWidget* parent)
{
    if (slide == FeatureTourSlide::welcome)
        return new TitlePicture(parent);
    auto* view = new QWidget(parent);
    auto* layout = new QVBoxLayout(view);
    // The bottom margin of 84 keeps the centred block clear of the control bar, which is laid over
    // the slide's foot rather than beside it.
    layout->setContentsMargins(40, 0, 40, 84);
    layout->setSpacing(18);
    layout->addStretch(1);
    layout->addWidget(new IconTile(slideSystemImage(slide), slideTint(slide), view), 0, Qt::AlignHCenter);
    auto* heading = new QLabel(slideTitle(slide), view);
    QFont large = heading->font();
    // The heading is 2.2 times the inherited size, so a 13-point font becomes 28.6 points.
    large.setPointSizeF(large.pointSizeF() * 2.2);
    large.setBold(true);
    heading->setFont(large);
    QPalette inkPalette = heading->palette();
    inkPalette.setColor(QPalette::WindowText, Theme::ink.resolve(view));
    heading->setPalette(inkPalette);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    auto* detail = new QLabel(view);
    detail->setObjectName(QStringLiteral("slideDetail"));
    detail->setTextFormat(Qt::RichText);
    // 3 points of extra line spacing, centred line by line.
    detail->setText(QStringLiteral("<div style=\"line-height: 130%;\" align=\"center\">%1</div>")
                        .arg(slideDetail(slide).toHtmlEscaped()));
    detail->setWordWrap(true);
    detail->setAlignment(Qt::AlignHCenter);
    // At most 540 wide: a fixed width lets the centred lines wrap instead of shrinking the label.
    detail->setFixedWidth(540);
    QPalette secondary = detail->palette();
    secondary.setColor(QPalette::WindowText, Theme::secondary(view->palette()));
    detail->setPalette(secondary);
    // Centred in a row of its own: a column measures a wrapping label's height at the column's
    // width, which is wider than the label, and a text needing two lines at 540 would get one.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(detail);
    centred->addStretch(1);
    layout->addLayout(centred);
    layout->addStretch(1);
    return view;
}

// One dot per slide; the current one larger and teal.
class PageDots : public QWidget {
public:
    PageDots(const FeatureTourView* tour, QWidget* parent)
        : QWidget(parent)
        , m_tour(tour)
    {
        const int count = int(allFeatureTourSlides().size());
        // Fits count dots 9 wide with gaps of 6 between them: for ten slides that is 90 + 54 =
        // 144.
        setFixedSize(count * 9 + (count - 1) * 6, 10);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        qreal x = 0;
        QColor other = Theme::secondary(palette());
        other.setAlphaF(0.35f);
        for (int i = 0; i < allFeatureTourSlides().size(); ++i) {
            // The index is read from the tour on every paint, so the view only has to call update
            // after a change. The current dot is 9 across; the others are 7 and shifted by 1 so
            // that each stays centred in its 9-wide slot.
            const bool current = i == m_tour->index();
            const qreal side = current ? 9 : 7;
            p.setBrush(current ? Theme::teal.resolve(this) : other);
            p.drawEllipse(QRectF(x + (9 - side) / 2, (height() - side) / 2, side, side));
            x += 9 + 6;
        }
    }

private:
    const FeatureTourView* m_tour;
};

// The control bar's translucent background.
class ControlBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor material = palette().color(QPalette::Window);
        // The window colour at 82% opacity lets the slide underneath show through, with a
        // one-pixel line along the top edge.
        material.setAlphaF(0.82f);
        p.fillRect(rect(), material);
        p.setPen(Theme::subtleFill(palette()));
        p.drawLine(rect().topLeft(), rect().topRight());
    }
};

} // namespace

FeatureTourView::FeatureTourView(QWidget* parent)
    : QWidget(parent)
    , m_bar(new ControlBar(this))
    , m_previous(new QPushButton(QStringLiteral("Previous"), m_bar))
    , m_next(new QPushButton(m_bar))
    , m_doneShortcut(new QShortcut(QKeySequence(Qt::Key_Return), this))
{
    setFixedSize(tourWidth, tourHeight);
    m_dots = new PageDots(this, m_bar);
    // The dots ignore the mouse, so clicks on them fall through to the bar.
    m_dots->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(16);
    row->addWidget(m_previous);
    row->addStretch(1);
    row->addWidget(m_dots, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_next);

    m_previous->setIcon(Symbol::icon(u"chevron.left", palette().color(QPalette::ButtonText)));
    // The chevron follows the text on the right-hand button.
    m_next->setLayoutDirection(Qt::RightToLeft);
    m_next->setMinimumWidth(120);
    QPalette prominent = m_next->palette();
    // Teal background, with text chosen by palette, marks the right-hand button as the primary
    // action.
    prominent.setColor(QPalette::Button, Theme::teal.resolve(this));
    prominent.setColor(QPalette::ButtonText,
                       Theme::isDark(palette()) ? QColor(0x0F, 0x17, 0x2A) : QColor(Qt::white));
    m_next->setPalette(prominent);

    // Return presses the focused button (before the Done shortcut of the last slide).
    pressOnReturn(m_previous);
    pressOnReturn(m_next);
    connect(m_previous, &QPushButton::clicked, this, &FeatureTourView::previous);
    connect(m_next, &QPushButton::clicked, this, &FeatureTourView::primaryAction);
    // The isLast check matters because the Enter shortcut below forwards straight to this signal,
    // so the lambda runs even while the Return shortcut itself is disabled.
    connect(m_doneShortcut, &QShortcut::activated, this, [this] {
        if (isLast())
            emit doneRequested();
    });
    // Keypad Enter forwards to the Return shortcut's signal, so both keys act alike.
    connect(new QShortcut(QKeySequence(Qt::Key_Enter), this), &QShortcut::activated, m_doneShortcut,
            &QShortcut::activated);
    // The first slide is built without a fade, as there is nothing to fade from.
    showSlide(false);
}

void FeatureTourView::previous()
{
    // Does nothing on the first slide, so the index never drops below 0.
    if (m_index <= 0)
        return;
    --m_index;
    showSlide(true);
}

void FeatureTourView::next()
{
    // Does nothing on the last slide, so the index never passes the list's end.
    if (isLast())
        return;
    ++m_index;
    showSlide(true);
}

void FeatureTourView::primaryAction()
{
    // The right-hand button advances, or on the last slide reports Done instead.
    if (isLast())
        emit doneRequested();
    else
        next();
}

void FeatureTourView::showSlide(bool animated)
{
    // The old widget stays until the new one is shown, so the page is never empty; deleteLater
    // removes it once control returns to the event loop.
    QWidget* old = m_slide;
    m_slide = makeSlideView(currentSlide(), this);
    m_slide->setGeometry(rect());
    m_slide->show();
    // A newly shown sibling stacks above the bar, so the bar is raised again to stay on top.
    m_bar->raise();
    if (old)
        old->deleteLater();
    // When motion is reduced the fade is skipped and the slide appears at once.
    if (animated && !Theme::reduceMotion()) {
        auto* effect = new QGraphicsOpacityEffect(m_slide);
        effect->setOpacity(0);
        m_slide->setGraphicsEffect(effect);
        // The effect belongs to the slide and the animation to the effect, so a slide replaced
        // mid-fade takes both with it.
        auto* fade = new QPropertyAnimation(effect, "opacity", effect);
        fade->setDuration(Theme::easeOutDurationMs);
        fade->setEasingCurve(Theme::easeOutCurve());
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        QWidget* slide = m_slide;
        // Once the slide is fully opaque the effect is removed, so the slide paints directly
        // again.
        connect(fade, &QPropertyAnimation::finished, slide, [slide] { slide->setGraphicsEffect(nullptr); });
        fade->start();
    }

    m_previous->setEnabled(m_index > 0);
    if (isLast()) {
        m_next->setText(QStringLiteral("Done"));
        m_next->setIcon(QIcon());
    } else {
        // Button text follows position: Get Started at 0, Next in the middle, and Done with no
        // chevron on the last slide.
        m_next->setText(m_index == 0 ? QStringLiteral("Get Started") : QStringLiteral("Next"));
        m_next->setIcon(Symbol::icon(u"chevron.right", m_next->palette().color(QPalette::ButtonText)));
    }
    // Return gives Done only on the last slide; elsewhere Return is left to the focused button.
    m_doneShortcut->setEnabled(isLast());
    m_dots->update();
}

void FeatureTourView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_slide)
        m_slide->setGeometry(rect());
    const int barHeight = m_bar->sizeHint().height();
    // The bar spans the full width at its size-hint height and is pinned to the bottom, over the
    // slide that fills the whole rect.
    m_bar->setGeometry(0, height() - barHeight, width(), barHeight);
}
