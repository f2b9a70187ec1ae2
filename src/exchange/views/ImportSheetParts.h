#pragma once

// Pieces shared by the import preview sheets (a student list, a backup bundle): the button row at
// the foot and the apply run under the sheet's progress overlay.

#include "exchange/ExchangeProgress.h"
#include "model/Result.h"

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QPushButton;
class QVBoxLayout;
class WorkProgressOverlay;

namespace ExchangeStyle {

class SymbolLabel;

struct ImportSheetButtons {
    QPushButton* cancel = nullptr;
    QPushButton* apply = nullptr;
};

// Adds "Cancel" (never the default; it rejects the sheet) and the default "Apply import" at the
// trailing edge of column. The caller connects "Apply import".
ImportSheetButtons addImportSheetButtons(QDialog* sheet, QVBoxLayout* column);

// Runs apply under progress (captioned `caption`), handing it the overlay's fraction. A refusal's
// text is shown in errorRow ("Import could not be saved: " and the text) and returned.
std::optional<QString>
applyWithProgress(WorkProgressOverlay* progress, const QString& caption,
                  const std::function<Result<void, QString>(const ProgressReport&)>& apply,
                  SymbolLabel* errorRow);

} // namespace ExchangeStyle
