/*
 * Checks that every symbol name the screens use is known to Symbol and, painted into a 24 px
 * square, leaves enough ink inside that square and none outside it. Names come from hand-kept
 * lists grouped by screen plus every sidebar section and feature tour slide, one data row each; an
 * unknown name must paint nothing at all.
 */
#include "app/views/FeatureTourSlide.h"
#include "shell/SidebarSection.h"
#include "ui/Symbol.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Paints name at 24 px in the middle of a 48 px transparent canvas.
QImage painted(const QString& name)
{
    // The 12 px margin on each side leaves room for ink that strays outside the square to be
    // caught.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Symbol::paint(painter, QRectF(12, 12, 24, 24), name, Qt::black);
    painter.end();
    return image;
}

// Counts the painted pixels inside and outside the symbol's square.
std::pair<int, int> inkInsideAndOutside(const QImage& image)
{
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any pixel with non-zero alpha counts as painted, however faint its antialiasing.
            if (qAlpha(image.pixel(x, y)) == 0)
                continue;
            // The square covers pixels 12 to 35; allowing 11 to 36 lets antialiased edges land one
            // pixel outside without failing.
            const bool in = x >= 11 && x <= 36 && y >= 11 && y <= 36; // a pixel of antialiasing slack
            ++(in ? inside : outside);
        }
    }
    return {inside, outside};
}

} // namespace

class TestSymbol : public QObject {
    Q_OBJECT

private slots:
    void everyNameTheScreensUseDrawsInsideItsSquare_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList used{
            // toolbar, menus and sheets
            "trash", "envelope", "envelope.badge", "plus", "pencil", "square.and.pencil", "checklist",
            "graduationcap", "magnifyingglass", "xmark.circle.fill", "info.circle", "chevron.left",
            "chevron.right", "arrow.up.arrow.down", "gearshape", "tray", "link",
            // badges and hints
            "checkmark.circle.fill", "exclamationmark.circle.fill", "pause.circle.fill", "clock",
            "exclamationmark.circle", "minus.circle", "exclamationmark.triangle.fill",
            "calendar.badge.exclamationmark", "pause.circle", "exclamationmark.triangle",
            // empty and failure states
            "person.2", "person.crop.rectangle.stack", "bubble.left.and.bubble.right",
            "person.crop.circle.badge.questionmark", "externaldrive.badge.exclamationmark",
            // import and export
            "square.and.arrow.up.on.square", "folder.badge.gearshape", "plus.circle", "checkmark.circle",
            "arrow.triangle.2.circlepath", "xmark.octagon"};
        // This list and the partner cards list use the bare name as the row tag; the later groups
        // add a prefix, since some of their names, such as checkmark.circle, already appear in an
        // earlier list.
        for (const QString& name : used)
            QTest::newRow(qPrintable(name)) << name;
        // partner cards and procedures
        const QStringList cards{"square.and.arrow.up", "square.and.arrow.down",
                                "ellipsis.circle",     "person",
                                "person.crop.circle",  "person.3",
                                "person.badge.plus",   "person.text.rectangle",
                                "mappin.and.ellipse",  "dollarsign.circle",
                                "heart.text.square",   "briefcase",
                                "note.text",           "chevron.down",
                                "building.2",          "calendar"};
        for (const QString& name : cards)
            QTest::newRow(qPrintable(name)) << name;
        // transcript import
        const QStringList transcript{"checkmark.seal", "doc.on.clipboard", "doc", "checkmark.circle"};
        for (const QString& name : transcript)
            QTest::newRow(qPrintable("transcript " + name)) << name;
        // the planning board
        const QStringList board{"xmark.circle",
                                "plus.circle",
                                "nosign",
                                "flag.checkered",
                                "line.3.horizontal",
                                "calendar.badge.plus",
                                "calendar.badge.clock",
                                "arrow.left.arrow.right",
                                "arrow.right",
                                "chevron.up.chevron.down",
                                "checkmark.circle",
                                "questionmark.circle"};
        for (const QString& name : board)
            QTest::newRow(qPrintable("board " + name)) << name;
        // the dashboard
        const QStringList dashboard{"bolt.fill",
                                    "bell.badge",
                                    "exclamationmark.circle",
                                    "circle",
                                    "calendar.badge.exclamationmark",
                                    "tray.full",
                                    "person.badge.plus"};
        for (const QString& name : dashboard)
            QTest::newRow(qPrintable("dashboard " + name)) << name;
        // The sidebar and tour rows take their names from the same functions the screens call, so
        // a new section or slide is checked without editing these lists.
        for (const SidebarSection section : allCases<SidebarSection>())
            QTest::newRow(qPrintable("sidebar " + title(section))) << systemImage(section);
        for (const FeatureTourSlide slide : allFeatureTourSlides())
            QTest::newRow(qPrintable("tour " + slideTitle(slide))) << slideSystemImage(slide);
    }

    void everyNameTheScreensUseDrawsInsideItsSquare()
    {
        QFETCH(QString, name);
        // A name must be known before its painting means anything; an unknown one paints nothing,
        // as the last test shows.
        QVERIFY(Symbol::exists(name));
        const auto [inside, outside] = inkInsideAndOutside(painted(name));
        // More than 20 inked pixels inside the square rules out a symbol drawn as a speck or not
        // at all.
        QVERIFY2(inside > 20, qPrintable(QString::number(inside) + " pixels painted"));
        QCOMPARE(outside, 0);
    }

    void unknownNameDrawsNothing()
    {
        QVERIFY(!Symbol::exists(u"no.such.symbol"));
        // Both counts are zero: no ink inside the square either.
        QCOMPARE(inkInsideAndOutside(painted("no.such.symbol")), std::make_pair(0, 0));
    }
};

QTEST_MAIN(TestSymbol)
#include "tst_symbol.moc"
