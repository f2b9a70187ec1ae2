/*
 * Tests the application style. In the dark palette, each kind of input field drawn by AppStyle
 * must have a left edge whose lightness differs from the window's by at least 40, while in
 * Fusion's standard palette AppStyle must draw exactly the pixels Fusion draws. A second test
 * renders a push button and a tool button with menus, checking that the size hint leaves room past
 * the text and that the arrow's ink ends just after the centred text on a wide button.
 */
#include "ui/AppStyle.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

namespace {

enum class Field { line, text, spin, date, check };

// Each call makes a fresh widget, so every rendering starts from a default state.
std::unique_ptr<QWidget> makeField(Field kind)
{
    switch (kind) {
    case Field::line:
        return std::make_unique<QLineEdit>();
    case Field::text:
        return std::make_unique<QPlainTextEdit>();
    case Field::spin:
        return std::make_unique<QSpinBox>();
    case Field::date:
        return std::make_unique<QDateTimeEdit>();
    case Field::check:
        return std::make_unique<QCheckBox>();
    }
    // Reached by no enumerator; it gives every path a return.
    return nullptr;
}

// The empty field as drawn on its window by style, in palette.
QImage drawn(Field kind, QStyle* style, const QPalette& palette)
{
    auto field = makeField(kind);
    field->setStyle(style);
    field->setPalette(palette);
    field->resize(160, 60);
    QImage image(field->size(), QImage::Format_ARGB32);
    // The image starts in the window colour, so whatever the field leaves unpainted shows as the
    // window behind it.
    image.fill(palette.color(QPalette::Window));
    field->render(&image);
    return image;
}

// How far the field's left edge stands out from the window behind it (0 to 255).
int edgeContrast(const QImage& image, const QPalette& palette)
{
    const int window = palette.color(QPalette::Window).lightness();
    int most = 0;
    // Columns 0 and 1 on the middle row hold the frame; e.g. window lightness 40 against a frame
    // pixel at 95 gives 55.
    for (int x = 0; x < 2; ++x)
        most = std::max(most, std::abs(image.pixelColor(x, image.height() / 2).lightness() - window));
    return most;
}

} // namespace

class TestAppStyle : public QObject {
    Q_OBJECT

private slots:
    void fieldsKeepAVisibleFrameInTheDarkPalette_data()
    {
        QTest::addColumn<Field>("kind");
        QTest::newRow("text field") << Field::line;
        QTest::newRow("multi-line text") << Field::text;
        QTest::newRow("spin box") << Field::spin;
        QTest::newRow("date field") << Field::date;
        QTest::newRow("check box") << Field::check;
    }

    void fieldsKeepAVisibleFrameInTheDarkPalette()
    {
        QFETCH(Field, kind);
        AppStyle style;
        const QPalette dark = Theme::darkPalette();
        // The message reports the measured contrast when it falls below 40.
        QVERIFY2(edgeContrast(drawn(kind, &style, dark), dark) >= 40,
                 qPrintable(QString::number(edgeContrast(drawn(kind, &style, dark), dark))));

        // The light palette is drawn exactly as the plain style draws it.
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QPalette light = fusion->standardPalette();
        // QImage comparison is pixel for pixel, so any difference from Fusion fails.
        QCOMPARE(drawn(kind, &style, light), drawn(kind, fusion.get(), light));
    }

    // A button that opens a menu draws its arrow just after its text, also when the button is
    // wider than it needs, and asks for room for both.
    void menuArrowFollowsTheText_data()
    {
        QTest::addColumn<bool>("toolButton");
        QTest::newRow("push button") << false;
        QTest::newRow("tool button") << true;
    }
    void menuArrowFollowsTheText()
    {
        QFETCH(bool, toolButton);
        AppStyle style;
        // The menu is declared before the button, so it is destroyed after the button that refers
        // to it.
        QMenu menu;
        menu.addAction(QStringLiteral("Capstone"));
        std::unique_ptr<QAbstractButton> button;
        if (toolButton) {
            auto* tool = new QToolButton;
            tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
            tool->setPopupMode(QToolButton::InstantPopup);
            tool->setMenu(&menu);
            button.reset(tool);
        } else {
            auto* push = new QPushButton;
            push->setMenu(&menu);
            button.reset(push);
        }
        button->setText(QStringLiteral("In progress"));
        button->setStyle(&style);
        const QFontMetrics metrics(button->font());
        const int text = metrics.horizontalAdvance(button->text());
        // The hint must exceed the text's advance by at least 14 pixels, room for the arrow.
        QVERIFY(button->sizeHint().width() >= text + 14);

        button->resize(320, 40);
        QImage image(button->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        button->render(&image);
        // The rightmost ink inside the frame (the arrow is drawn lighter than the text).
        int rightmost = -1;
        // The 4-pixel and 8-pixel insets skip the frame; a lightness threshold of 180 catches the
        // lighter arrow as well as the text.
        for (int x = 4; x < image.width() - 4; ++x) {
            for (int y = 8; y < image.height() - 8; ++y) {
                if (image.pixelColor(x, y).lightness() < 180)
                    rightmost = x;
            }
        }
        // The text is taken as centred: at width 320 with text 70 wide, textRight is 195, so the
        // arrow must end between 200 and 218.
        const int textRight = image.width() / 2 + text / 2;
        QVERIFY2(rightmost > textRight + 4 && rightmost < textRight + 24,
                 qPrintable(QStringLiteral("arrow ends at %1, text at %2").arg(rightmost).arg(textRight)));
    }
};

// QTEST_MAIN creates the application object the widgets need before running the slots.
QTEST_MAIN(TestAppStyle)
#include "tst_appstyle.moc"
