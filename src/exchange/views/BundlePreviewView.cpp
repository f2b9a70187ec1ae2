#include "exchange/views/BundlePreviewView.h"

#include "exchange/views/ExchangeViewStyle.h"
#include "exchange/views/ImportSheetParts.h"
#include "exchange/views/PreviewLinesView.h"
#include "ui/WorkProgressOverlay.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ExchangeStyle;

namespace {

QList<PreviewLine> fileLines(const QList<BundleFilePreview>& files)
{
    QList<PreviewLine> lines;
    for (const BundleFilePreview& f : files) {
        PreviewLine header;
        header.kind = PreviewLine::Kind::fileHeader;
        header.text = f.fileName;
        header.detail = QStringLiteral("%1 rows \u00B7 %2 add \u00B7 %3 update")
                            .arg(f.rowCount)
                            .arg(f.additions)
                            .arg(f.updates);
        lines.append(header);
        for (const QString& e : f.errors) {
            PreviewLine error;
            error.symbol = QStringLiteral("exclamationmark.triangle");
            error.text = e;
            error.tone = PreviewLine::Tone::berry;
            error.caption = true;
            lines.append(error);
        }
        lines.last().dividerBelow = true;
    }
    return lines;
}

QList<PreviewLine> readErrorLines(const QStringList& errors)
{
    QList<PreviewLine> lines;
    for (const QString& e : errors) {
        PreviewLine line;
        line.symbol = QStringLiteral("exclamationmark.triangle");
        line.text = e;
        line.tone = PreviewLine::Tone::berry;
        lines.append(line);
    }
    return lines;
}

} // namespace

QString BundlePreviewView::studentsLine(const BackupBundle::Preview& preview)
{
    if (!preview.students)
        return {};
    using A = StudentImportRow::Action;
    const StudentImportPreview& s = *preview.students;
    return QStringLiteral("Students: %1 add, %2 update, %3 unchanged, %4 conflict, %5 invalid")
        .arg(s.count(A::add))
        .arg(s.count(A::update))
        .arg(s.count(A::unchanged))
        .arg(s.count(A::conflict))
        .arg(s.count(A::invalid));
}

BundlePreviewView::BundlePreviewView(BackupBundle::Preview preview, ApplyHandler onApply, QWidget* parent)
    : QDialog(parent)
    , m_preview(std::move(preview))
    , m_onApply(std::move(onApply))
{
    setWindowTitle(QStringLiteral("Preview backup bundle import"));
    setMinimumSize(640, 480);
    resize(760, 620);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(label(QStringLiteral("Preview backup bundle import"), TextStyle::title2, this));

    m_errorRow =
        new SymbolLabel(u"exclamationmark.triangle", QString(), Theme::red, TextStyle::body, this, true);
    m_errorRow->hide();
    column->addWidget(m_errorRow);

    if (!m_preview.canApply()) {
        m_blocked =
            label(QStringLiteral("This backup cannot be imported until all listed errors are resolved."),
                  TextStyle::body, this);
        setTextColor(m_blocked, Theme::berry.resolve(this));
        column->addWidget(m_blocked);
    }

    // What reading found, then why student rows cannot be imported (the rows' own messages).
    const QStringList problems = m_preview.readErrors + m_preview.studentRowProblems();
    if (!problems.isEmpty()) {
        m_readErrors = new PreviewLinesView(readErrorLines(problems), this);
        m_readErrors->setAccessibleName(QStringLiteral("Problems reading the folder"));
        // As tall as its lines, up to a third of the sheet; it scrolls beyond that.
        m_readErrors->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        const int lineHeight = fontMetrics().height() + 8;
        m_readErrors->setMinimumHeight(int(std::min<qsizetype>(problems.size(), 2)) * lineHeight);
        m_readErrors->setMaximumHeight(int(std::min<qsizetype>(problems.size(), 6)) * lineHeight + 8);
        column->addWidget(m_readErrors);
    }

    if (const QString line = studentsLine(m_preview); !line.isEmpty()) {
        m_students = label(line, TextStyle::callout, this);
        column->addWidget(m_students);
    }

    m_files = new PreviewLinesView(fileLines(m_preview.files), this);
    m_files->setAccessibleName(QStringLiteral("Files"));
    column->addWidget(m_files, 1);

    const ImportSheetButtons buttons = addImportSheetButtons(this, column);
    m_cancel = buttons.cancel;
    m_apply = buttons.apply;

    m_progress = new WorkProgressOverlay(this);

    connect(m_apply, &QPushButton::clicked, this, &BundlePreviewView::apply);
    showState();
}

void BundlePreviewView::showState()
{
    m_apply->setEnabled(m_preview.canApply() && !m_preview.applied);
}

void BundlePreviewView::apply()
{
    if (!m_apply->isEnabled() || !m_onApply)
        return;
    const std::optional<QString> error = applyWithProgress(
        m_progress, QStringLiteral("Importing backup\u2026"),
        [this](const ProgressReport& progress) { return m_onApply(m_preview, progress); }, m_errorRow);
    showState();
    if (error)
        m_applyError = error;
}

QLabel* BundlePreviewView::applyErrorLabel() const
{
    return m_errorRow->isHidden() ? nullptr : m_errorRow->textLabel();
}
