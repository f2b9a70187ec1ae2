#pragma once

#include "audit/TranscriptImport.h"
#include "ui/MessageLabel.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class ModelContext;
class QCheckBox;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;
class ReadingProgress;

// The sheet that imports courses from a Halvern unofficial transcript into one student's record.
// The advisor chooses the transcript PDF or pastes its text, reviews the parsed courses (each new
// or already recorded, each with a checkbox) with a check of the transcript's name against the
// student's, and imports the ticked new ones: transfer credit as approved transfer-credit
// decisions, everything else as course attempts. The sheet stays open after an import and shows
// how many courses were imported; "Start over" returns to the choice. Cancel writes nothing.
//
// It keeps the student's id and looks the student up again whenever it reads or writes the record.
//
// Not a SheetFrame: its body changes between the choice, the preview list and the pasted text.
class TranscriptImportView : public QDialog {
    Q_OBJECT
public:
    TranscriptImportView(ModelContext& context, const QUuid& studentId, QWidget* parent = nullptr);

    const QUuid& studentId() const { return m_studentId; }

    // The moment an import stamps on the student; the clock unless set (tests).
    void setClock(std::function<QDateTime()> clock);
    // The limits of reading a chosen transcript file; transcriptReadingLimits() unless set (tests).
    void setReadingLimits(const PdfExtraction::Limits& limits);

    // The sheet's state.
    const std::optional<TranscriptParseResult>& result() const { return m_result; }
    const QList<TranscriptImportItem>& items() const { return m_items; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<QString>& appliedSummary() const { return m_appliedSummary; }
    bool isShowingPaste() const { return m_showingPaste; }

    // Actions, as the buttons run them.
    void chooseTranscriptFile(); // "Choose transcript PDF…": opens the file panel
    // The file the panel returned: its text is read in a reader process, within the transcript's
    // page limit and time budget, while the progress and "Stop" show; then it is parsed. One reading
    // at a time: a new one ends the one before.
    void readTranscriptFile(const QString& path);
    void stopReading(); // "Stop": ends the reader at once; its text is never used
    bool isReading() const { return m_reading != nullptr; }
    void togglePaste();                  // "Paste text instead" / "Hide paste text"
    void parsePastedText();              // "Parse pasted text"
    void parseText(const QString& text); // a parse of any text
    void startOver();                    // "Start over"
    void setItemSelected(const QUuid& itemId, bool selected);
    void importSelected(); // the import button

    // Controls.
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* pasteToggleButton() const { return m_pasteToggle; }
    QPushButton* parseButton() const { return m_parse; }
    QPushButton* startOverButton() const { return m_startOver; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* importButton() const { return m_import; }
    QPlainTextEdit* pasteEditor() const { return m_pasteEditor; }
    ReadingProgress* readingProgress() const { return m_readingProgress; }
    QFileDialog* filePanel() const; // the open file panel, or null
    // The status line's text (the summary, else the error), empty while hidden.
    QString statusText() const;
    QLabel* statusLabel() const { return m_statusText; }
    // The preview's parts; null or empty while there is no preview.
    QList<QCheckBox*> rowCheckBoxes() const { return m_rowChecks; }
    QToolButton* warningsDisclosure() const { return m_warningsToggle; }
    QLabel* nameWarning() const { return m_nameWarning; }
    QWidget* introduction() const { return m_intro; }
    QScrollArea* preview() const { return m_preview; }

    QSize sizeHint() const override { return {680, 560}; }

private:
    void finishReading();
    void buildPreview();
    void refresh();
    void updateStatusLine();
    QWidget* previewRow(const TranscriptImportItem& item, QWidget* parent);
    QString studentName() const;

    ModelContext& m_context;
    QUuid m_studentId;
    std::function<QDateTime()> m_clock;
    PdfExtraction::Limits m_readingLimits = transcriptReadingLimits();
    PdfExtraction::Run* m_reading = nullptr;

    bool m_showingPaste = false;
    std::optional<TranscriptParseResult> m_result;
    QList<TranscriptImportItem> m_items;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_appliedSummary;

    QVBoxLayout* m_column = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_intro = nullptr;
    QScrollArea* m_preview = nullptr;
    QWidget* m_pasteSection = nullptr;
    QPlainTextEdit* m_pasteEditor = nullptr;
    ReadingProgress* m_readingProgress = nullptr;
    QWidget* m_statusLine = nullptr;
    QLabel* m_statusSymbol = nullptr;
    MessageLabel* m_statusText = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_pasteToggle = nullptr;
    QPushButton* m_parse = nullptr;
    QPushButton* m_startOver = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_import = nullptr;
    QList<QCheckBox*> m_rowChecks;
    QToolButton* m_warningsToggle = nullptr;
    QLabel* m_nameWarning = nullptr;
    QPointer<QFileDialog> m_panel;
};

// Opens the sheet over parent as a window-modal sheet for the student; it deletes itself when it
// closes. The form the degree screen's "Import transcript" expects of its opener.
QWidget* openTranscriptImport(QWidget* parent, ModelContext& context, const QUuid& studentId);
