/*
 * Builds the foot row of an import preview sheet and runs the sheet's apply under its progress
 * overlay, showing a refusal in the sheet's error row.
 */
#include "exchange/views/ImportSheetParts.h"

#include "exchange/views/ExchangeViewStyle.h"
#include "ui/WorkProgressOverlay.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ExchangeStyle {

ImportSheetButtons addImportSheetButtons(QDialog* sheet, QVBoxLayout* column)
{
    ImportSheetButtons buttons;
    auto* row = new QHBoxLayout;
    // The stretch pushes both buttons to the trailing edge, with Cancel before Apply.
    row->addStretch(1);
    buttons.cancel = new QPushButton(QStringLiteral("Cancel"), sheet);
    // With Cancel's autoDefault off, Return always goes to the default "Apply import".
    buttons.cancel->setAutoDefault(false);
    buttons.apply = new QPushButton(QStringLiteral("Apply import"), sheet);
    buttons.apply->setDefault(true);
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.apply);
    column->addLayout(row);
    QObject::connect(buttons.cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    return buttons;
}

std::optional<QString>
applyWithProgress(WorkProgressOverlay* progress, const QString& caption,
                  const std::function<Result<void, QString>(const ProgressReport&)>& apply,
                  SymbolLabel* errorRow)
{
    progress->begin(caption);
    const Result<void, QString> done =
        apply([progress](double fraction) { progress->setFraction(fraction); });
    // The overlay is ended before the result is looked at, so it never stays up after a failure.
    progress->end();
    // An empty optional means the apply succeeded; a failure's text is both shown in errorRow and
    // returned.
    if (done)
        return std::nullopt;
    errorRow->setText(u"Import could not be saved: " + done.error());
    errorRow->show();
    return done.error();
}

} // namespace ExchangeStyle
