#include "calendar/views/AcademicCalendarHelp.h"

#include "shell/AppSettings.h"
#include "ui/LinkButton.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// A picture of the registrar's calendar page: the academic-year selector and the link that downloads
// the calendar PDF, both ringed. Drawn at any width with its proportions kept.
class RegistrarPagePicture : public QWidget {
public:
    explicit RegistrarPagePicture(QWidget* parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setAccessibleName(QStringLiteral("Registrar calendar page showing the academic year selector and the "
                                         "link to download the academic calendar PDF."));
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * kHeight / kWidth; }
    QSize sizeHint() const override { return QSize(kWidth, kHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        p.setClipPath(clip);
        const qreal scale = std::min(width() / qreal(kWidth), height() / qreal(kHeight));
        p.scale(scale, scale);

        // The page is always a light web page, whatever the application's appearance.
        const QColor paper(0xFF, 0xFF, 0xFF);
        const QColor rule(0xD8, 0xDE, 0xE6);
        const QColor text(0x33, 0x41, 0x55);
        const QColor faint(0xCB, 0xD5, 0xE1);
        const QColor brand = QColor::fromRgb(Theme::berry.light);
        const QColor link = QColor::fromRgb(Theme::teal.light);
        const QColor ring = QColor(0xF5, 0x9E, 0x0B);

        p.fillRect(QRectF(0, 0, kWidth, kHeight), paper);
        // Browser bar.
        p.fillRect(QRectF(0, 0, kWidth, 26), QColor(0xEE, 0xF1, 0xF5));
        for (int i = 0; i < 3; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xC4, 0xCC, 0xD6));
            p.drawEllipse(QPointF(14 + i * 14, 13), 4, 4);
        }
        p.setBrush(paper);
        p.drawRoundedRect(QRectF(64, 6, 380, 14), 7, 7);
        QFont small = font();
        small.setPixelSize(9);
        p.setFont(small);
        p.setPen(QColor(0x64, 0x74, 0x8B));
        p.drawText(QRectF(74, 6, 360, 14), Qt::AlignVCenter,
                   QStringLiteral("registrar.halvern.edu/article/academic-calendar/"));

        // Masthead.
        p.fillRect(QRectF(0, 26, kWidth, 34), brand);
        QFont mast = font();
        mast.setPixelSize(13);
        mast.setBold(true);
        p.setFont(mast);
        p.setPen(paper);
        p.drawText(QRectF(20, 26, 400, 34), Qt::AlignVCenter,
                   QStringLiteral("Halvern University · Office of the Registrar"));

        // Heading and body lines.
        QFont heading = font();
        heading.setPixelSize(18);
        heading.setBold(true);
        p.setFont(heading);
        p.setPen(text);
        p.drawText(QRectF(20, 72, 400, 26), Qt::AlignVCenter, QStringLiteral("Academic Calendar"));
        p.setPen(Qt::NoPen);
        p.setBrush(faint);
        for (int i = 0; i < 2; ++i)
            p.drawRoundedRect(QRectF(20, 106 + i * 12, i ? 300 : 420, 6), 3, 3);

        // Year selector.
        QFont body = font();
        body.setPixelSize(11);
        p.setFont(body);
        p.setPen(text);
        p.drawText(QRectF(20, 140, 100, 24), Qt::AlignVCenter, QStringLiteral("Academic year"));
        p.setPen(QPen(rule, 1));
        p.setBrush(paper);
        const QRectF selector(116, 140, 130, 24);
        p.drawRoundedRect(selector, 4, 4);
        p.setPen(text);
        p.drawText(selector.adjusted(10, 0, -20, 0), Qt::AlignVCenter, QStringLiteral("2025–2026"));
        QPainterPath chevron;
        chevron.moveTo(selector.right() - 18, selector.center().y() - 2);
        chevron.lineTo(selector.right() - 14, selector.center().y() + 2);
        chevron.lineTo(selector.right() - 10, selector.center().y() - 2);
        p.setPen(QPen(text, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(chevron);
        p.setPen(QPen(ring, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(selector.adjusted(-6, -5, 6, 5), 8, 8);

        // Download link.
        const QRectF linkRow(20, 190, 330, 24);
        Symbol::paint(p, QRectF(linkRow.left(), linkRow.top() + 3, 18, 18), u"doc", link);
        QFont linkFont = body;
        linkFont.setUnderline(true);
        p.setFont(linkFont);
        p.setPen(link);
        p.drawText(linkRow.adjusted(24, 0, 0, 0), Qt::AlignVCenter,
                   QStringLiteral("Download the 2025–2026 academic calendar (PDF)"));
        p.setPen(QPen(ring, 2.5));
        p.drawRoundedRect(linkRow.adjusted(-6, -5, 6, 5), 8, 8);

        p.setPen(Qt::NoPen);
        p.setBrush(faint);
        for (int i = 0; i < 2; ++i)
            p.drawRoundedRect(QRectF(20, 236 + i * 12, i ? 240 : 380, 6), 3, 3);

        p.setClipping(false);
        p.resetTransform();
        p.setPen(QPen(Theme::primary(palette(), 0.15), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 270;
};

} // namespace

AcademicCalendarHelp::AcademicCalendarHelp(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    auto* heading = new QLabel(QStringLiteral("Import an academic calendar"), this);
    QFont headline = heading->font();
    headline.setBold(true);
    heading->setFont(headline);
    layout->addWidget(heading);

    auto* steps =
        new QLabel(QStringLiteral("Choose the academic year on the registrar\u2019s page and download its "
                                  "calendar PDF. Then choose Import calendar and select Choose PDF. Review "
                                  "the dates and events before saving."),
                   this);
    steps->setWordWrap(true);
    steps->setTextFormat(Qt::PlainText);
    layout->addWidget(steps);

    layout->addWidget(new RegistrarPagePicture(this));

    const QUrl page(AppSettings::defaultAcademicCalendarURL(), QUrl::StrictMode);
    if (page.isValid() && !page.scheme().isEmpty()) {
        m_link = new LinkButton(QStringLiteral("Open the Halvern academic calendar"), page, this);
        layout->addWidget(m_link, 0, Qt::AlignLeft);
    }
}
