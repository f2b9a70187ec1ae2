#pragma once

#include "exchange/BackupBundle.h"
#include "exchange/ExchangeProgress.h"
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

// The sheet that shows a previewed backup folder before anything reaches the store: the problems
// found while reading it and the student rows that cannot be imported with their own messages,
// the student counts, and each table file with its rows, additions,
// updates and errors. While the bundle cannot be applied it says so and "Apply import" stays
// disabled. "Apply import" (Return) hands the preview to the screen's handler, which closes the
// sheet on success; a failed apply shows "Import could not be saved: " under the title and keeps
// the sheet open. "Cancel" (Escape) changes nothing.
// Not a SheetFrame: its lines are item views that scroll by themselves below the fixed counts.
class BundlePreviewView : public QDialog {
    Q_OBJECT
public:
    using ApplyHandler =
        std::function<Result<void, QString>(BackupBundle::Preview&, const ProgressReport& progress)>;

    BundlePreviewView(BackupBundle::Preview preview, ApplyHandler onApply, QWidget* parent = nullptr);

    const BackupBundle::Preview& preview() const { return m_preview; }
    std::optional<QString> applyError() const { return m_applyError; }

    // "Apply import".
    void apply();

    // "Students: 2 add, 0 update, …", or empty when the folder gave no student preview.
    static QString studentsLine(const BackupBundle::Preview& preview);

    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    PreviewLinesView* filesView() const { return m_files; }
    // The read errors and the student row problems (Preview::studentRowProblems); null when there
    // are none.
    PreviewLinesView* readErrorsView() const { return m_readErrors; }
    // The sentence shown while the bundle cannot be applied, or null.
    QLabel* blockedLabel() const { return m_blocked; }
    // The "Students: …" line, or null.
    QLabel* studentsLabel() const { return m_students; }
    QLabel* applyErrorLabel() const;
    WorkProgressOverlay* progress() const { return m_progress; }

private:
    void showState();

    BackupBundle::Preview m_preview;
    ApplyHandler m_onApply;
    std::optional<QString> m_applyError;

    ExchangeStyle::SymbolLabel* m_errorRow = nullptr;
    QLabel* m_blocked = nullptr;
    PreviewLinesView* m_readErrors = nullptr;
    QLabel* m_students = nullptr;
    PreviewLinesView* m_files = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    WorkProgressOverlay* m_progress = nullptr;
};
