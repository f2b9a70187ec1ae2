/*
 * Builds the student import preview dialog. It shows five count tiles from the preview, a capped
 * line of ignored headers when there are any, and a PreviewLinesView whose lines come from
 * rowLines(). Below these sit a hidden error row, the import buttons and a progress overlay.
 * apply() runs the handler through applyWithProgress with the stored preview and records any error
 * it returns. The remaining methods read back what the dialog shows: a tile's count, the headers
 * label, and the error label only while it is visible.
 */
#include "exchange/views/StudentImportPreviewView.h"

#include "exchange/CellCodecs.h"

#include "exchange/views/ExchangeViewStyle.h"
#include "exchange/views/ImportSheetParts.h"
#include "exchange/views/PreviewLinesView.h"
#include "ui/WorkProgressOverlay.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace ExchangeStyle;
using Action = StudentImportRow::Action;

namespace {

struct ActionStyle {
    QString symbol;
    PreviewLine::Tone tone;
};

// Gives each action a symbol name and a line tone. A value outside the enum gets an empty symbol,
// which the line layout draws with no symbol space.
ActionStyle actionStyle(Action action)
{
    switch (action) {
    case Action::add:
        return {QStringLiteral("plus.circle"), PreviewLine::Tone::green};
    case Action::update:
        return {QStringLiteral("arrow.triangle.2.circlepath"), PreviewLine::Tone::teal};
    case Action::unchanged:
        return {QStringLiteral("checkmark.circle"), PreviewLine::Tone::secondary};
    case Action::conflict:
        return {QStringLiteral("exclamationmark.triangle"), PreviewLine::Tone::berry};
    case Action::invalid:
        return {QStringLiteral("xmark.octagon"), PreviewLine::Tone::red};
    }
    return {};
}

// A line per row, but none for the rows with errors past the listed ones: one last line counts
// those.
QList<PreviewLine> rowLines(const StudentImportPreview& preview)
{
    QList<PreviewLine> lines;
    // One line per listed row plus one for the count line. For example, 100 rows with 30 unlisted
    // error rows reserve 71.
    lines.reserve(preview.rows.size() - preview.unlistedErrorRows + 1);
    for (const StudentImportRow& row : preview.rows) {
        // A row with errors but no messages gets no line of its own; the count line below stands
        // in for such rows.
        if (row.hasErrors() && row.messages.isEmpty())
            continue;
        const ActionStyle style = actionStyle(row.action);
        PreviewLine line;
        line.symbol = style.symbol;
        line.tone = style.tone;
        line.text = StudentImportPreviewView::rowText(row);
        // Warnings become the entry's second line. With no warnings the detail is empty, and no
        // second line is drawn.
        line.detail = row.warnings.join(QStringLiteral("; "));
        lines.append(std::move(line));
    }
    // The count line is added only when the preview returns a non-empty text for it.
    if (const QString unlisted = preview.unlistedErrorsLine(); !unlisted.isEmpty()) {
        PreviewLine line;
        line.symbol = QStringLiteral("exclamationmark.triangle");
        line.tone = PreviewLine::Tone::berry;
        line.text = unlisted;
        lines.append(std::move(line));
    }
    return lines;
}

// A count over its label; the count in the tile's colour, the label secondary.
QWidget* tile(const QString& labelText, qsizetype count, std::optional<Theme::Color> color, QWidget* parent,
              QLabel** countLabel)
{
    // The caller gets the count label through countLabel, so the dialog can read the shown number
    // later.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* number = label(QString::number(count), TextStyle::title2, box);
    number->setWordWrap(false);
    QFont f = number->font();
    // A monospace family keeps the digits of different tiles the same width.
    f.setFamily(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
    number->setFont(f);
    // A tile without a colour shows its count in the secondary colour.
    setTextColor(number, color ? color->resolve(parent) : Theme::secondary(parent->palette()));
    column->addWidget(number);
    auto* caption = label(labelText, TextStyle::caption, box, true);
    caption->setWordWrap(false);
    column->addWidget(caption);
    // Assistive tools read the tile as, for example, "Add 3".
    box->setAccessibleName(labelText + u' ' + QString::number(count));
    *countLabel = number;
    return box;
}

} // namespace

QString StudentImportPreviewView::rowText(const StudentImportRow& row)
{
    // Parts are joined with a spaced middle dot. For example, an update with changeCount 1 gives
    // "Update · Ann Lee · 1 field", and 3 gives "… · 3 fields".
    static const QString dot = QStringLiteral(" \u00B7 ");
    switch (row.action) {
    case Action::add:
        return u"Add" + dot + row.displayName;
    case Action::update: {
        const qsizetype n = row.changeCount;
        return u"Update" + dot + row.displayName + dot + QString::number(n) +
               (n == 1 ? u" field" : u" fields");
    }
    case Action::unchanged:
        return u"Unchanged" + dot + row.displayName;
    case Action::conflict:
        // A conflict shows only its first message, or nothing after the last dot when there are
        // none. An invalid row joins all of its messages with "; ".
        return u"Conflict" + dot + row.displayName + dot + row.messages.value(0);
    case Action::invalid:
        return u"Invalid" + dot + row.displayName + dot + row.messages.join(QStringLiteral("; "));
    }
    return {};
}

StudentImportPreviewView::StudentImportPreviewView(StudentImportPreview preview, ApplyHandler onApply,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_preview(std::move(preview))
    , m_onApply(std::move(onApply))
{
    setWindowTitle(QStringLiteral("Preview student import"));
    setMinimumSize(640, 480);
    resize(720, 560);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    column->addWidget(label(QStringLiteral("Preview student import"), TextStyle::title2, this));

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(24);
    // Lists the tiles in display order. m_tiles pairs each label with its count label, which
    // tileCount() searches.
    const struct {
        QString label;
        Action action;
        std::optional<Theme::Color> color;
    } tileSpecs[] = {
        {QStringLiteral("Add"), Action::add, Theme::green},
        {QStringLiteral("Update"), Action::update, Theme::teal},
        {QStringLiteral("Unchanged"), Action::unchanged, std::nullopt},
        {QStringLiteral("Conflict"), Action::conflict, Theme::berry},
        {QStringLiteral("Invalid"), Action::invalid, Theme::red},
    };
    for (const auto& spec : tileSpecs) {
        QLabel* count = nullptr;
        // Each count is computed once, when the dialog is built.
        tiles->addWidget(tile(spec.label, m_preview.count(spec.action), spec.color, this, &count));
        m_tiles.append({spec.label, count});
    }
    tiles->addStretch(1);
    column->addLayout(tiles);

    if (!m_preview.unrecognizedHeaders.isEmpty()) {
        // Headers are cells of the file: each shown as a message shows a cell, and no more of them
        // than a line can hold, so that a file with endless headers cannot stall the sheet.
        constexpr qsizetype shownHeaders = 50;
        QStringList headers;
        for (const QString& header : m_preview.unrecognizedHeaders.first(
                 std::min(m_preview.unrecognizedHeaders.size(), shownHeaders)))
            headers.append(CSV::shownCell(header));
        if (m_preview.unrecognizedHeaders.size() > shownHeaders)
            headers.append(QStringLiteral("\u2026"));
        m_unrecognized =
            new SymbolLabel(u"exclamationmark.triangle",
                            u"Unrecognized columns ignored: " + headers.join(QStringLiteral(", ")),
                            Theme::berry, TextStyle::body, this);
        column->addWidget(m_unrecognized);
    }

    // A stretch factor of 1 gives the rows all the height the fixed parts leave.
    m_rows = new PreviewLinesView(rowLines(m_preview), this);
    m_rows->setAccessibleName(QStringLiteral("Rows"));
    column->addWidget(m_rows, 1);

    // Starts hidden; applyErrorLabel() returns null until it is shown.
    m_errorRow =
        new SymbolLabel(u"exclamationmark.triangle", QString(), Theme::red, TextStyle::body, this, true);
    m_errorRow->hide();
    column->addWidget(m_errorRow);

    const ImportSheetButtons buttons = addImportSheetButtons(this, column);
    m_cancel = buttons.cancel;
    m_apply = buttons.apply;
    // Without a row to add or update, the button stays disabled from the start.
    m_apply->setEnabled(m_preview.hasApplicableRows());

    m_progress = new WorkProgressOverlay(this);

    connect(m_apply, &QPushButton::clicked, this, &StudentImportPreviewView::apply);
    // Tab moves from the rows to Cancel, then to Apply.
    setTabOrder(m_rows, m_cancel);
    setTabOrder(m_cancel, m_apply);
}

void StudentImportPreviewView::apply()
{
    // apply() is public, so this check also stops a direct call while the button is disabled or no
    // handler is set.
    if (!m_apply->isEnabled() || !m_onApply)
        return;
    // The lambda hands the stored preview and the progress report to the handler. Only an error
    // returned by applyWithProgress is stored in m_applyError.
    if (const auto error = applyWithProgress(
            m_progress, QStringLiteral("Applying import\u2026"),
            [this](const ProgressReport& progress) { return m_onApply(m_preview, progress); }, m_errorRow))
        m_applyError = error;
}

// A linear search by tile label. An unknown label returns an empty string.
QString StudentImportPreviewView::tileCount(const QString& label) const
{
    for (const auto& [name, count] : m_tiles) {
        if (name == label)
            return count->text();
    }
    return {};
}

QLabel* StudentImportPreviewView::unrecognizedLabel() const
{
    return m_unrecognized ? m_unrecognized->textLabel() : nullptr;
}

QLabel* StudentImportPreviewView::applyErrorLabel() const
{
    return m_errorRow->isHidden() ? nullptr : m_errorRow->textLabel();
}
