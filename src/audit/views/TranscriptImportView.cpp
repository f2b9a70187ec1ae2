/*
 * A dialog that turns one student's transcript into imported course records, either by reading a
 * chosen PDF in a reader process or by parsing pasted text. Control runs from chooseTranscriptFile
 * to readTranscriptFile and finishReading, or from parsePastedText, into parseText; parseText
 * fills m_result and m_items, and buildPreview rebuilds the scrollable list of rows from them.
 * importSelected writes the ticked new items through importSelectedTranscriptItems. Every action
 * changes the shared state (m_result, m_items, m_errorMessage, m_appliedSummary, m_showingPaste,
 * m_reading) and then calls updateStatusLine and refresh, which derive what shows and what is
 * enabled from that state alone.
 */
#include "audit/views/TranscriptImportView.h"

#include "audit/TranscriptPreview.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "ui/ActivityIndicator.h"
#include "ui/DisclosureGroup.h"
#include "ui/DisplayText.h"
#include "ui/MessageLabel.h"
#include "ui/ReadingProgress.h"
#include "ui/SheetPresenter.h"
#include "ui/StatusBadge.h"
#include "ui/Symbol.h"
#include "ui/TabOrder.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The few text treatments the sheet uses; styledFont turns each into a font derived from a
// widget's own font.
enum class TextStyle { title2, headline, callout, caption, body };

QFont styledFont(const QWidget* widget, TextStyle style)
{
    QFont font = widget->font();
    // pointSizeF is -1 for a pixel-sized font, so 10pt stands in as the base; with base 10, title2
    // is 13.5pt bold and caption 8.5pt.
    const qreal base = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    switch (style) {
    case TextStyle::title2:
        font.setPointSizeF(base * 1.35);
        font.setBold(true);
        break;
    case TextStyle::headline:
        font.setBold(true);
        break;
    case TextStyle::callout:
        font.setPointSizeF(base * 0.93);
        break;
    case TextStyle::caption:
        font.setPointSizeF(base * 0.85);
        break;
    case TextStyle::body:
        break;
    }
    return font;
}

// Only WindowText changes, which is the role a QLabel paints its text with; other roles keep the
// widget's palette.
void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Plain text format keeps transcript-derived strings such as names and parser warnings from being
// read as markup. The font and the secondary colour come from the parent, so a label matches its
// section before it is laid out.
QLabel* textLabel(const QString& text, TextStyle style, QWidget* parent, bool secondary = false)
{
    auto* label = new QLabel(displayText(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(styledFont(parent, style));
    if (secondary)
        setTextColor(label, Theme::secondary(parent->palette()));
    return label;
}

// The symbol is one line of the parent's font high and exactly as wide, so it lines up with the
// first line of the wrapping text beside it.
QLabel* symbolLabel(QStringView name, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const int side = QFontMetrics(parent->font()).height();
    label->setPixmap(Symbol::icon(name, color).pixmap(QSize(side, side)));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    label->setFixedWidth(side);
    return label;
}

// A symbol beside a wrapping text, both at the top.
QHBoxLayout* symbolRow(QLabel* symbol, QLabel* text)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(symbol, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return row;
}

// Falls back to the home folder when the platform reports no Documents location or that folder
// does not exist.
QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

// autoDefault is off so that Enter triggers only Import, the one default button. An empty symbol
// name gives a button without an icon; otherwise the icon is tinted with the button text colour.
QPushButton* button(const QString& text, QStringView symbol, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    if (!symbol.isEmpty())
        b->setIcon(Symbol::icon(symbol, parent->palette().color(QPalette::ButtonText)));
    return b;
}

} // namespace

// All sections (intro, preview, paste section, reading progress, status line) sit in one column
// from the start. refresh decides which of them show, so the constructor only builds and wires
// them.
TranscriptImportView::TranscriptImportView(ModelContext& context, const QUuid& studentId, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_studentId(studentId)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setWindowTitle(QStringLiteral("Import transcript"));
    setMinimumSize(620, 460);

    auto* column = new QVBoxLayout(this);
    m_column = column;
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(textLabel(QStringLiteral("Import transcript"), TextStyle::title2, this));
    // studentName is empty when the student cannot be found, so the subtitle then reads "Parse 's
    // …".
    m_subtitle =
        textLabel(QStringLiteral("Parse ") + studentName() +
                      QStringLiteral("'s unofficial transcript into structured course attempts. Existing "
                                     "courses are left unchanged."),
                  TextStyle::body, this, true);
    header->addWidget(m_subtitle);
    column->addLayout(header);
    column->addWidget(TypeScale::divider(this));

    // Before a parse: the introduction.
    m_intro = new QWidget(this);
    m_intro->setObjectName(QStringLiteral("transcriptIntroduction"));
    auto* intro = new QVBoxLayout(m_intro);
    intro->setContentsMargins(0, 8, 0, 8);
    intro->setSpacing(12);
    intro->addWidget(textLabel(
        QStringLiteral(
            "Choose a Halvern unofficial transcript PDF, or paste its text if the PDF cannot be read."),
        TextStyle::body, m_intro, true));
    const QColor secondary = Theme::secondary(palette());
    intro->addLayout(symbolRow(
        symbolLabel(u"checkmark.seal", secondary, m_intro),
        textLabel(
            QStringLiteral("Transfer credit is already accepted by the institution, so it is recorded as "
                           "approved transfer credit and counts as verified in the degree audit."),
            TextStyle::callout, m_intro, true)));
    intro->addStretch(1);
    column->addWidget(m_intro, 1);

    // After a parse: the preview.
    m_preview = new QScrollArea(this);
    m_preview->setObjectName(QStringLiteral("transcriptPreview"));
    m_preview->setFrameShape(QFrame::NoFrame);
    m_preview->setWidgetResizable(true);
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(m_preview, 1);

    m_pasteSection = new QWidget(this);
    auto* paste = new QVBoxLayout(m_pasteSection);
    paste->setContentsMargins(0, 0, 0, 0);
    paste->setSpacing(8);
    paste->addWidget(textLabel(QStringLiteral("Paste transcript text"), TextStyle::headline, m_pasteSection));
    m_pasteEditor = new QPlainTextEdit(m_pasteSection);
    m_pasteEditor->setAccessibleName(QStringLiteral("Transcript text"));
    m_pasteEditor->setMinimumHeight(140);
    // Tab moves focus out of the editor instead of inserting a tab into the pasted text.
    m_pasteEditor->setTabChangesFocus(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The fixed-pitch font takes the dialog's point size, unless the dialog font is pixel-sized,
    // in which case it keeps its own size.
    mono.setPointSizeF(font().pointSizeF() > 0 ? font().pointSizeF() : mono.pointSizeF());
    m_pasteEditor->setFont(mono);
    // Every edit refreshes, so Parse becomes enabled as soon as the text is not blank.
    connect(m_pasteEditor, &QPlainTextEdit::textChanged, this, &TranscriptImportView::refresh);
    paste->addWidget(m_pasteEditor, 1);
    column->addWidget(m_pasteSection, 1);

    // Hidden until a reading starts; its Stop ends the reader through stopReading.
    m_readingProgress = new ReadingProgress(this);
    m_readingProgress->indicator()->setAccessibleName(QStringLiteral("Reading the transcript"));
    m_readingProgress->hide();
    connect(m_readingProgress, &ReadingProgress::stopRequested, this, &TranscriptImportView::stopReading);
    column->addWidget(m_readingProgress);

    m_statusLine = new QWidget(this);
    m_statusSymbol = new QLabel(m_statusLine);
    // A reading error names the file and the reader's reason: every line of it shows, selectable.
    m_statusText = new MessageLabel(QString(), m_statusLine);
    m_statusText->setFont(styledFont(m_statusLine, TextStyle::body));
    m_statusText->setObjectName(QStringLiteral("transcriptStatus"));
    auto* status = symbolRow(m_statusSymbol, m_statusText);
    m_statusLine->setLayout(status);
    column->addWidget(m_statusLine);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_startOver = button(QStringLiteral("Start over"), {}, this);
    m_choose = button(QStringLiteral("Choose transcript PDF\u2026"), u"doc", this);
    m_pasteToggle = button(QStringLiteral("Paste text instead"), u"doc.on.clipboard", this);
    m_parse = button(QStringLiteral("Parse pasted text"), {}, this);
    m_cancel = button(QStringLiteral("Cancel"), {}, this);
    m_import = new QPushButton(QStringLiteral("Import"), this);
    // The only default button; every other button was built with autoDefault off.
    m_import->setDefault(true);
    for (QPushButton* b : {m_startOver, m_choose, m_pasteToggle, m_parse})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_import);
    column->addLayout(buttons);

    connect(m_startOver, &QPushButton::clicked, this, &TranscriptImportView::startOver);
    connect(m_choose, &QPushButton::clicked, this, &TranscriptImportView::chooseTranscriptFile);
    connect(m_pasteToggle, &QPushButton::clicked, this, &TranscriptImportView::togglePaste);
    connect(m_parse, &QPushButton::clicked, this, &TranscriptImportView::parsePastedText);
    // Cancel only closes: any import already done has been written by importSelected and stays.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_import, &QPushButton::clicked, this, &TranscriptImportView::importSelected);

    // With no summary and no error this hides the status line; refresh then sets the starting
    // visibility of the intro, the buttons and the paste section.
    updateStatusLine();
    refresh();
    resize(sizeHint());
    m_choose->setFocus();
}

void TranscriptImportView::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

// Takes effect at the next readTranscriptFile, which passes the limits to the reader.
void TranscriptImportView::setReadingLimits(const PdfExtraction::Limits& limits)
{
    m_readingLimits = limits;
}

QFileDialog* TranscriptImportView::filePanel() const
{
    return m_panel;
}

// Looks the student up on each call; an empty string when the student no longer exists.
QString TranscriptImportView::studentName() const
{
    const Student* student = m_context.find<Student>(m_studentId);
    return student ? student->fullName() : QString();
}

// One panel at a time: an earlier one still alive is scheduled for deletion. m_panel is a
// QPointer, so it turns null once a closed panel deletes itself (WA_DeleteOnClose). open() returns
// at once, and the chosen path arrives through fileSelected.
void TranscriptImportView::chooseTranscriptFile()
{
    if (m_panel)
        m_panel->deleteLater();
    auto* panel = new QFileDialog(this, QStringLiteral("Choose transcript PDF"), documentsFolder());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(QStringLiteral("PDF documents (*.pdf *.PDF)"));
    connect(panel, &QFileDialog::fileSelected, this, &TranscriptImportView::readTranscriptFile);
    m_panel = panel;
    panel->open();
}

// Stopping first keeps a single reader alive, so no earlier run's finished can overwrite this one.
// The global qualifier calls the free function of the same name, not this member.
void TranscriptImportView::readTranscriptFile(const QString& path)
{
    stopReading();
    // A PDF's text can take long (a page may hold Poppler for minutes): it is read in a reader
    // process, which stopping or closing the sheet ends at once.
    m_reading = ::readTranscriptFile(path, this, m_readingLimits);
    connect(m_reading, &PdfExtraction::Run::progressed, m_readingProgress, &ReadingProgress::setPage);
    connect(m_reading, &PdfExtraction::Run::finished, this, &TranscriptImportView::finishReading);
    // What an earlier reading or import said does not belong to this one.
    m_errorMessage.reset();
    m_appliedSummary.reset();
    updateStatusLine();
    m_readingProgress->begin();
    m_readingProgress->show();
    // refresh disables Choose while m_reading is set.
    refresh();
}

// Deleting the run also disconnects it, so its finished never reaches finishReading and its text
// is never parsed.
void TranscriptImportView::stopReading()
{
    if (!m_reading)
        return;
    delete std::exchange(m_reading, nullptr); // ends the reader
    m_readingProgress->hide();
    refresh();
}

// Reached from the run's finished signal. m_reading is cleared first so isReading is false and
// refresh re-enables Choose. The outcome is read before the deferred deletion takes effect.
void TranscriptImportView::finishReading()
{
    PdfExtraction::Run* run = std::exchange(m_reading, nullptr);
    run->deleteLater(); // it is still delivering its end
    const Result<QString, TranscriptImportError> text = transcriptTextOf(run->outcome());
    m_readingProgress->hide();
    // A failed reading shows its error in the status line and leaves the parse state as it was.
    if (!text) {
        m_errorMessage = text.error().text();
        updateStatusLine();
        refresh();
        return;
    }
    parseText(*text);
}

// Focus moves into the editor only when it becomes visible.
void TranscriptImportView::togglePaste()
{
    m_showingPaste = !m_showingPaste;
    refresh();
    if (m_showingPaste)
        m_pasteEditor->setFocus();
}

// Whitespace-only text is ignored, matching the disabled state refresh gives Parse.
void TranscriptImportView::parsePastedText()
{
    if (m_pasteEditor->toPlainText().trimmed().isEmpty())
        return;
    parseText(m_pasteEditor->toPlainText());
}

// Any reading in progress is stopped first. A parse with no courses still sets m_result and
// reports the noCourses error, so the preview shows "No courses were recognized." and Start over
// is offered.
void TranscriptImportView::parseText(const QString& text)
{
    stopReading(); // a PDF still being read would replace this parse
    m_errorMessage.reset();
    m_appliedSummary.reset();
    TranscriptParseResult parsed = parseTranscriptText(text);
    if (parsed.courses.isEmpty())
        m_errorMessage = TranscriptImportError{TranscriptImportError::Kind::noCourses, {}}.text();
    const Student* student = m_context.find<Student>(m_studentId);
    // Without the student there are no items, so nothing can be ticked or imported even when
    // courses were parsed.
    m_items = student ? makeTranscriptImportItems(parsed.courses, *student) : QList<TranscriptImportItem>();
    m_result = std::move(parsed);
    buildPreview();
    updateStatusLine();
    refresh();
    // Focus is chosen after refresh because refresh decides whether Import is enabled, which needs
    // a parse and at least one selected new item.
    if (m_import->isEnabled())
        m_import->setFocus();
    else
        m_startOver->setFocus();
}

// Returns to the introduction: the parse, items, messages and pasted text go, and buildPreview
// with no result just removes the old page. Whether the paste section is shown is kept.
void TranscriptImportView::startOver()
{
    m_result.reset();
    m_items.clear();
    m_errorMessage.reset();
    m_appliedSummary.reset();
    m_pasteEditor->clear();
    buildPreview();
    updateStatusLine();
    refresh();
    m_choose->setFocus();
}

// Items are matched by id; an unknown id changes nothing, but the refresh still recounts the
// selection for Import's title.
void TranscriptImportView::setItemSelected(const QUuid& itemId, bool selected)
{
    for (TranscriptImportItem& item : m_items) {
        if (item.id == itemId)
            item.isSelected = selected;
    }
    refresh();
}

// Does nothing without a parse or with no selected new item. On failure the items and preview stay
// as they were, so the advisor can try again. On success with a summary, the items are replaced by
// those the outcome returns (empty when it returns none) and the preview is rebuilt; without a
// summary only the error is cleared.
void TranscriptImportView::importSelected()
{
    if (!m_result || selectedNewCount(m_items) == 0)
        return;
    const TranscriptImportOutcome outcome =
        importSelectedTranscriptItems(m_context, m_studentId, m_items, m_result->courses, m_clock());
    if (!outcome.succeeded) {
        // The summary of an earlier import would hide the failure of this one.
        m_appliedSummary.reset();
        m_errorMessage = outcome.errorText;
        updateStatusLine();
        return;
    }
    m_errorMessage.reset();
    if (outcome.summary) {
        m_appliedSummary = outcome.summary;
        m_items = outcome.items.value_or(QList<TranscriptImportItem>());
        buildPreview();
    }
    updateStatusLine();
    refresh();
    // Once nothing is left to import, focus moves to Start over rather than to a disabled button.
    if (!m_import->isEnabled())
        m_startOver->setFocus();
}

// Empty while the line is hidden, even if the label still holds stale text.
QString TranscriptImportView::statusText() const
{
    return m_statusLine->isHidden() ? QString() : m_statusText->text();
}

// The applied summary wins over an error when both are set: a green checkmark for the summary, a
// berry triangle for an error. The symbol is sized to the status font's line height.
void TranscriptImportView::updateStatusLine()
{
    const bool summary = m_appliedSummary.has_value();
    if (!summary && !m_errorMessage) {
        m_statusLine->hide();
        m_statusText->clear();
        return;
    }
    const QColor color = (summary ? Theme::green : Theme::berry).resolve(this);
    const int side = QFontMetrics(m_statusText->font()).height();
    m_statusSymbol->setPixmap(
        Symbol::icon(summary ? u"checkmark.circle" : u"exclamationmark.triangle", color).pixmap(side, side));
    m_statusSymbol->setFixedWidth(side);
    m_statusText->setText(summary ? *m_appliedSummary : *m_errorMessage);
    setTextColor(m_statusText, color);
    m_statusLine->show();
}

// Derives every visibility, enabled state and stretch from the sheet's state, so it must follow
// any change to that state. For example, after a parse with the paste section shown, the intro
// hides, the preview takes the free height and the editor shrinks to its 140-pixel minimum.
void TranscriptImportView::refresh()
{
    const bool parsed = m_result.has_value();
    m_intro->setVisible(!parsed);
    m_preview->setVisible(parsed);
    m_pasteSection->setVisible(m_showingPaste);
    // The free height goes to the preview once there is one, else to the paste editor when shown.
    m_column->setStretchFactor(m_intro, m_showingPaste ? 0 : 1);
    m_column->setStretchFactor(m_pasteSection, parsed ? 0 : 1);
    // Once there is a preview, the editor is capped at its minimum height so the preview gets the
    // space.
    m_pasteEditor->setMaximumHeight(parsed ? m_pasteEditor->minimumHeight() : QWIDGETSIZE_MAX);
    m_startOver->setVisible(parsed);
    m_choose->setVisible(!parsed);
    m_choose->setEnabled(!m_reading);
    m_pasteToggle->setVisible(!parsed);
    m_pasteToggle->setText(m_showingPaste ? QStringLiteral("Hide paste text")
                                          : QStringLiteral("Paste text instead"));
    m_parse->setVisible(!parsed && m_showingPaste);
    m_parse->setEnabled(!m_pasteEditor->toPlainText().trimmed().isEmpty());
    const int count = selectedNewCount(m_items);
    // The title carries the count of selected new items; Import is enabled only when there is a
    // parse and that count is above zero.
    m_import->setText(transcriptImportButtonTitle(count));
    m_import->setEnabled(parsed && count > 0);
    // The tab order is rebuilt because the set of visible controls may have changed.
    setTabOrderFromLayouts(this);
}

// The pointers into the old page are cleared first, so the accessors return null or empty once it
// goes. takeWidget hands the old page back to be deleted later. Without a result, no page is
// built.
void TranscriptImportView::buildPreview()
{
    m_rowChecks.clear();
    m_warningsToggle = nullptr;
    m_nameWarning = nullptr;
    if (QWidget* old = m_preview->takeWidget())
        old->deleteLater();
    if (!m_result)
        return;

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("transcriptPreviewPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(12);

    // Summary: whose transcript, the programme, and how many courses were read.
    auto* summary = new QHBoxLayout;
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    // An empty parsed name shows "Name not found" and skips the name check below.
    const QString name = m_result->studentName;
    who->addWidget(
        textLabel(QStringLiteral("Transcript: ") + (name.isEmpty() ? QStringLiteral("Name not found") : name),
                  TextStyle::headline, page));
    if (!m_result->program.isEmpty())
        who->addWidget(textLabel(m_result->program, TextStyle::callout, page, true));
    summary->addLayout(who, 1);
    auto* count = textLabel(QString::number(m_result->courses.size()) + QStringLiteral(" courses"),
                            TextStyle::headline, page);
    count->setWordWrap(false);
    summary->addWidget(count, 0, Qt::AlignTop);
    column->addLayout(summary);

    const QString fullName = studentName();
    // The warning appears only when the transcript names someone and transcriptNameMatches rejects
    // that name against the profile's full name.
    if (!name.isEmpty() && !transcriptNameMatches(name, fullName)) {
        const QColor berry = Theme::berry.resolve(this);
        m_nameWarning = textLabel(QStringLiteral("Transcript is for ") + name +
                                      QStringLiteral(", but this profile is ") + fullName + u'.',
                                  TextStyle::body, page);
        setTextColor(m_nameWarning, berry);
        column->addLayout(
            symbolRow(symbolLabel(u"person.crop.circle.badge.questionmark", berry, page), m_nameWarning));
    }

    // Rows follow m_items, not the parsed courses, so a missing student gives a list with no rows
    // even though courses were read.
    if (m_result->courses.isEmpty()) {
        column->addWidget(
            textLabel(QStringLiteral("No courses were recognized."), TextStyle::body, page, true));
    } else {
        auto* list = new QVBoxLayout;
        list->setSpacing(0);
        for (const TranscriptImportItem& item : std::as_const(m_items)) {
            list->addWidget(previewRow(item, page));
            list->addWidget(TypeScale::divider(page));
        }
        column->addLayout(list);
    }

    if (!m_result->warnings.isEmpty()) {
        auto* warnings = new QWidget;
        auto* lines = new QVBoxLayout(warnings);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(6);
        for (const QString& warning : std::as_const(m_result->warnings)) {
            QLabel* line = textLabel(warning, TextStyle::callout, page, true);
            // Warnings can be selected so they can be copied.
            line->setTextInteractionFlags(Qt::TextSelectableByMouse);
            lines->addWidget(line);
        }
        // Three warnings give the title "3 parser warning(s)".
        auto* group = new DisclosureGroup(QString::number(m_result->warnings.size()) +
                                              QStringLiteral(" parser warning(s)"),
                                          warnings, false, 6, page);
        group->setObjectName(QStringLiteral("parserWarnings"));
        m_warningsToggle = group->toggleButton();
        // Expanding or collapsing shows or hides the warning lines, so the tab order is rebuilt.
        connect(group, &DisclosureGroup::expandedChanged, this, [this] { setTabOrderFromLayouts(this); });
        column->addWidget(group);
    }
    column->addStretch(1);
    m_preview->setWidget(page);
}

// One row per item: a checkbox, a heading and detail text, and badges. Only new items can be
// ticked; already recorded ones keep their box, disabled.
QWidget* TranscriptImportView::previewRow(const TranscriptImportItem& item, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("transcriptRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);

    const QString code = transcriptCourseCode(item.course);
    auto* check = new QCheckBox(row);
    check->setAccessibleName(QStringLiteral("Import ") + code);
    check->setChecked(item.isSelected);
    check->setEnabled(item.disposition.isNew());
    const QUuid id = item.id;
    // Captures the id, not the item, because importSelected can replace m_items while the row is
    // still shown.
    connect(check, &QCheckBox::toggled, this, [this, id](bool on) { setItemSelected(id, on); });
    m_rowChecks.append(check);
    layout->addWidget(check, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel* heading = textLabel(transcriptItemHeading(item.course), TextStyle::callout, row);
    QFont medium = heading->font();
    medium.setWeight(QFont::Medium);
    heading->setFont(medium);
    texts->addWidget(heading);
    texts->addWidget(textLabel(transcriptItemDetail(item.course), TextStyle::caption, row, true));
    layout->addLayout(texts, 1);

    // A transfer-credit course gets the teal badge in addition to its New or Already recorded
    // badge.
    if (isTransferCredit(item.course))
        layout->addWidget(new StatusBadge(QStringLiteral("Transfer credit"), Theme::teal, {}, row), 0,
                          Qt::AlignTop);
    if (item.disposition.isNew())
        layout->addWidget(new StatusBadge(QStringLiteral("New"), Theme::green, {}, row), 0, Qt::AlignTop);
    else
        layout->addWidget(new StatusBadge(QStringLiteral("Already recorded"),
                                          Theme::Color::fixed(Theme::secondary(palette())), {}, row),
                          0, Qt::AlignTop);
    return row;
}

// The presenter shows the sheet over its parent; the sheet is returned so callers can reach it.
QWidget* openTranscriptImport(QWidget* parent, ModelContext& context, const QUuid& studentId)
{
    auto* sheet = new TranscriptImportView(context, studentId, parent);
    SheetPresenter::present(sheet);
    return sheet;
}
