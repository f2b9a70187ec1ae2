/*
 * Builds the fixed-size About dialog as one column: icon, name, version, description, a note on
 * where data stays, then a Close button. A helper makes each text label centred, word-wrapped and
 * plain, with a scaled font size.
 */
#include "app/views/AboutWindow.h"

#include "app/views/AppCommands.h"
#include "app/views/AppIcon.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// scale multiplies the label's own point size, so 0.9 makes it a tenth smaller than the default.
// secondary recolours the text with the theme's secondary colour.
QLabel* centred(const QString& text, qreal scale = 1.0, bool bold = false, bool secondary = false)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Theme::secondary(palette));
        label->setPalette(palette);
    }
    return label;
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Orvane"));
    AppCommands::addCloseWindow(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 20);
    column->setSpacing(6);

    auto* icon = new QLabel;
    // The pixmap is requested at the dialog's device pixel ratio, so the 96×96 icon stays sharp on
    // high-density screens.
    icon->setPixmap(AppIcon::icon().pixmap(QSize(96, 96), devicePixelRatio()));
    icon->setAlignment(Qt::AlignHCenter);
    column->addWidget(icon);
    column->addSpacing(6);
    column->addWidget(centred(QStringLiteral("Orvane"), 1.6, true));
    column->addWidget(
        centred(QStringLiteral("Version ") + QApplication::applicationVersion(), 0.95, false, true));
    column->addSpacing(10);
    column->addWidget(centred(
        QStringLiteral("The advising caseload of Halvern's graduate health-informatics programme: students, "
                       "interactions, degree audits, matters and placements, and who needs attention now.")));
    column->addSpacing(6);
    column->addWidget(
        centred(QStringLiteral("Your advising data stays on this computer."), 0.9, false, true));
    column->addSpacing(12);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The standard Close button has the reject role, so rejected is the signal it emits.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // Wide enough for the whole title in the window's frame and a few lines of text; as tall as
    // the text needs at that width.
    constexpr int width = 420;
    // The height comes from the wrapped labels at this width. At 420 wide, minus 32 + 32 of side
    // margins, the description wraps to whatever number of lines fits in 356 pixels.
    setFixedSize(width, column->heightForWidth(width));
}
