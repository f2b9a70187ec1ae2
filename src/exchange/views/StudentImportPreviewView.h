#pragma once

#include "exchange/ExchangeProgress.h"
#include "exchange/StudentImport.h"
#include "model/Result.h"

#include <QDialog>

#include <functional>
#include <optional>

class PreviewLinesView;
class QLabel;
class QPushButton;
class WorkProgressOverlay;
namespace ExchangeStyle {
class SymbolLabel;
}

// The sheet that shows a previewed students.csv before anything reaches the store: five count
// tiles (Add, Update, Unchanged, Conflict, Invalid), the columns it ignores, one line per row (of
// the rows with errors, those the preview lists, then a line counting the others), and "Cancel"
// (Escape) and "Apply import" (Return). "Apply import" is enabled only when some row
// would add or update a student; it hands the preview to the screen's handler, which closes the
// sheet on success. A failed apply keeps the sheet open and shows "Import could not be saved: "
// with the error; the button can be pressed again. The sheet never changes the store itself.
// Not a SheetFrame: its rows are an item view that scrolls by itself below the fixed count tiles.
class StudentImportPreviewView : public QDialog {
    Q_OBJECT
public:
    // Carries out the preview; returns, or fails with the text to show. The report shows progress.
    using ApplyHandler =
        std::function<Result<void, QString>(const StudentImportPreview&, const ProgressReport&)>;

    StudentImportPreviewView(StudentImportPreview preview, ApplyHandler onApply, QWidget* parent = nullptr);

    const StudentImportPreview& preview() const { return m_preview; }
    std::optional<QString> applyError() const { return m_applyError; }

    // "Apply import".
    void apply();

    // The label of a row in the list, by its action.
    static QString rowText(const StudentImportRow& row);

    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    PreviewLinesView* rowsView() const { return m_rows; }
    // The count shown on a tile: "Add", "Update", "Unchanged", "Conflict" or "Invalid".
    QString tileCount(const QString& label) const;
    // The "Unrecognized columns ignored: …" line, or null when every header is used.
    QLabel* unrecognizedLabel() const;
    QLabel* applyErrorLabel() const;
    WorkProgressOverlay* progress() const { return m_progress; }

private:
    StudentImportPreview m_preview;
    ApplyHandler m_onApply;
    std::optional<QString> m_applyError;

    QList<QPair<QString, QLabel*>> m_tiles;
    ExchangeStyle::SymbolLabel* m_unrecognized = nullptr;
    ExchangeStyle::SymbolLabel* m_errorRow = nullptr;
    PreviewLinesView* m_rows = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    WorkProgressOverlay* m_progress = nullptr;
};
