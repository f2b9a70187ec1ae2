/*
 * Behaviour of the Import & Export screen. It builds four card rows, and each button opens a
 * window-modal file panel through openDialog. A path chosen there runs, after a short delay, one
 * of exportStudentsTo, importStudentsFrom, exportBackupTo or importBackupFrom. Exports write
 * straight away, and the result goes to one reused alert through report. Imports build a preview
 * under the WorkProgressOverlay and hand it to a preview sheet; that sheet's apply handler goes
 * through applyImport, which saves pending changes first and rolls back a failed import. The
 * screen keeps at most one file panel, one sheet of each kind and one alert, all in QPointer
 * members that become null once their window is deleted.
 */
#include "exchange/views/ImportExportView.h"

#include "exchange/BackupBundle.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "exchange/StudentCSV.h"
#include "exchange/StudentImport.h"
#include "exchange/Utf8Text.h"
#include "exchange/views/ExchangeViewStyle.h"

#include "model/ModelContext.h"
#include "model/Student.h"
#include "ui/AlertBox.h"
#include "ui/PageColumn.h"
#include "ui/SheetPresenter.h"
#include "ui/Symbol.h"
#include "ui/TypeScale.h"
#include "ui/WorkProgressOverlay.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace ExchangeStyle;

namespace {

// How long a chosen path waits for its file panel to leave the screen.
constexpr int panelCloseDelayMs = 150;

// The save panel of a backup folder. Qt's own panel opens an existing folder when its name is
// confirmed; here a name typed or kept in the name field is the folder to write, existing or not.
// A line under the name says what Export does with a name that is already taken: an existing
// folder is written into, a file of that name cannot be.
class BackupFolderDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Keeps a confirmed name that is an existing folder as the result instead of letting the base
    // panel open it. For example, in /home/a with "Backup" typed and /home/a/Backup a folder, the
    // first selected file is /home/a/Backup, which is a directory whose file name matches the
    // field, so QDialog::accept closes the panel with that path. Anything else, including a panel
    // with no name field, takes QFileDialog's own accept.
    void accept() override
    {
        const QStringList files = selectedFiles();
        // The name field is found by object name among the non-native panel's widgets; if it is
        // not there, the check fails and the default accept runs.
        const auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!files.isEmpty() && nameField && !nameField->text().isEmpty() &&
            QFileInfo(files.first()).isDir() && QFileInfo(files.first()).fileName() == nameField->text()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

    // Adds the line under the name field (once the panel has its own widgets).
    void addNameHint()
    {
        // Adds nothing when the panel's layout is not a grid, when it has no name field, or when a
        // hint already exists, so a second call adds no second hint.
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!grid || !nameField || m_hint)
            return;
        m_hint = new QLabel(this);
        m_hint->setObjectName(QStringLiteral("backupNameHint"));
        m_hint->setWordWrap(true);
        m_hint->setTextFormat(Qt::PlainText);
        m_hint->hide();
        // The hint goes in a new row at the foot of the grid, in the name field's column and
        // spanning as many columns as the field does.
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(nameField), &row, &column, &rows, &columns);
        grid->addWidget(m_hint, grid->rowCount(), column, 1, columns);
        // After the panel has set its own button for the new name.
        const auto later = [this] { QTimer::singleShot(0, this, [this] { updateNameHint(); }); };
        connect(nameField, &QLineEdit::textChanged, this, later);
        connect(this, &QFileDialog::directoryEntered, this, later);
        connect(this, &QFileDialog::currentChanged, this, later);
        // The panel also sets its button when its list picks the typed name or a folder is loaded.
        for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
            // Only views that already have a selection model are connected; a view without one is
            // skipped.
            if (view->selectionModel())
                connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, later);
        }
        if (auto* files = findChild<QFileSystemModel*>())
            connect(files, &QFileSystemModel::directoryLoaded, this, later);
        // And whenever it relabels or greys its button by itself, the name's case holds again.
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
            // The button box and the Save button are watched through eventFilter, so the panel's
            // own relabelling or greying of them queues another hint update.
            buttons->installEventFilter(this);
            if (QPushButton* exportButton = buttons->button(QDialogButtonBox::Save))
                exportButton->installEventFilter(this);
        }
    }

protected:
    // Reacts only while the hint is visible, that is, while the name is an existing folder or
    // file. The base class filter still runs for every event, so the panel's own event handling is
    // unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_hint && m_hint->isVisible() &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::EnabledChange))
            QTimer::singleShot(0, this, [this] { updateNameHint(); });
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // Does nothing without a name field or a Save button. The name is resolved against the panel's
    // current directory. A name containing a slash is treated as a path, not a name here, so it
    // clears no selection and gets no hint.
    void updateNameHint()
    {
        const auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = findChild<QDialogButtonBox*>();
        QPushButton* exportButton = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (!nameField || !exportButton)
            return;
        const QString name = nameField->text();
        const QFileInfo target(directory().filePath(name));
        // A typed name is the folder to write: an entry still picked in the list from an earlier
        // name would otherwise be opened in its place.
        if (!name.isEmpty() && !name.contains(u'/')) {
            for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
                // A view keeps its selection only when exactly one row is selected and its text
                // equals the typed name. For example, with "Backup" selected and "Backup2" typed,
                // the selection is cleared.
                QItemSelectionModel* picked = view->selectionModel();
                if (!picked || !picked->hasSelection())
                    continue;
                const QModelIndexList rows = picked->selectedRows();
                if (rows.size() != 1 || rows.first().data().toString() != name)
                    picked->clearSelection();
            }
        }
        QString hint;
        // An existing folder: the button is enabled and labelled "Export" even where the panel
        // would have offered to open the folder.
        if (!name.isEmpty() && !name.contains(u'/') && target.isDir()) {
            hint = QStringLiteral("\u201C%1\u201D is an existing folder. Export writes the backup files into "
                                  "it, replacing files of the same names; its other files stay.")
                       .arg(name);
            exportButton->setEnabled(true);
            exportButton->setText(QStringLiteral("Export"));
        } else if (!name.isEmpty() && !name.contains(u'/') && target.exists()) {
            hint = QStringLiteral("A file named \u201C%1\u201D already exists here, and a backup needs a "
                                  "folder. Choose another name.")
                       .arg(name);
            exportButton->setEnabled(false);
        }
        // For a new name the hint is empty and hidden, and the button is left as the panel set it.
        m_hint->setText(hint);
        m_hint->setVisible(!hint.isEmpty());
    }

    QLabel* m_hint = nullptr;
};

// At build time this is called with 0; refreshStudentCount replaces that with the store's count.
QString studentsDescription(qsizetype count)
{
    return QStringLiteral(
               "Export the preserved Microsoft student schema (%1 students). Linked advising records "
               "are separate.")
        .arg(count);
}

// Runs an import's apply (which saves its own work) after storing whatever is pending from
// elsewhere, so that the import's save and the rollback of a failed import concern only the
// import. On failure whatever the import left unsaved is rolled back.
template<typename Apply> auto applyImport(ModelContext& context, Apply apply) -> decltype(apply())
{
    // If the pending changes cannot be saved, the import does not run, and the save's error text
    // is returned as the apply's own failure type.
    if (auto saved = context.save(); !saved)
        return fail(saved.error().text());
    auto outcome = apply();
    // The rollback happens only on failure; a successful apply is returned untouched.
    if (!outcome)
        context.rollback();
    return outcome;
}

} // namespace

// The overlay is created after build, so as the newer sibling it is stacked above the page.
// Connecting changed keeps the count in step with every store change, imports included, and the
// first call replaces the zero placeholder.
ImportExportView::ImportExportView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_context(*environment.context)
{
    setWindowTitle(QStringLiteral("Import & Export"));
    build();
    m_progress = new WorkProgressOverlay(this);
    connect(&m_context, &ModelContext::changed, this, &ImportExportView::refreshStudentCount);
    refreshStudentCount();
}

// Each member is a QPointer, so a window that is already gone reads as null and deleting it does
// nothing.
ImportExportView::~ImportExportView()
{
    // Sheets, panels and the alert are windows of their own: they go with the screen.
    delete m_studentSheet;
    delete m_bundleSheet;
    delete m_dialog;
    delete m_feedbackBox;
}

// Lays out a header and two group boxes, Export and Import, each holding two card rows with a
// divider between them.
void ImportExportView::build()
{
    PageColumn page = PageColumn::makeIn(this);
    QWidget* column = page.column;
    page.layout->setSpacing(24);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(label(QStringLiteral("Import & export"), TextStyle::largeTitle, column));
    header->addWidget(
        label(QStringLiteral("Preview imports before applying them. Records absent from an import are "
                             "never deleted."),
              TextStyle::callout, column, true));
    page.layout->addLayout(header);

    // Builds one card row of titles on the left and a button on the right, and returns both.
    // descriptionLabel lets the caller keep the description label; only the student export row
    // passes one. The button's autoDefault is off, so Return on the screen presses no card button.
    // The icon is tinted with the row's button text colour as it is at build time.
    const auto cardRow = [](QWidget* parent, const QString& title, const QString& description,
                            const QString& button, const QString& symbol, QLabel** descriptionLabel) {
        auto* row = new QWidget(parent);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(16);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(label(title, TextStyle::headline, row));
        QLabel* d = label(description, TextStyle::callout, row, true);
        texts->addWidget(d);
        if (descriptionLabel)
            *descriptionLabel = d;
        h->addLayout(texts, 1);
        auto* b =
            new QPushButton(Symbol::icon(symbol, row->palette().color(QPalette::ButtonText)), button, row);
        b->setAutoDefault(false);
        h->addWidget(b, 0, Qt::AlignVCenter);
        return std::pair{row, b};
    };
    const auto group = [column](const QString& title) {
        auto* box = new QGroupBox(title, column);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(12, 12, 12, 12);
        v->setSpacing(12);
        return std::pair{box, v};
    };

    auto [exportBox, exportRows] = group(QStringLiteral("Export"));
    // m_studentCount is this row's description label; refreshStudentCount later rewrites its text.
    auto [studentsRow, exportStudents] = cardRow(
        exportBox, QStringLiteral("Student CSV"), studentsDescription(0),
        QStringLiteral("Export students.csv"), QStringLiteral("square.and.arrow.up"), &m_studentCount);
    auto [backupRow, exportBackup] = cardRow(
        exportBox, QStringLiteral("Complete backup bundle"),
        QStringLiteral(
            "Students plus all linked advising records (matters, tasks, interactions, partners, catalog, "
            "placement plans) as a folder of CSV files."),
        QStringLiteral("Export backup folder\u2026"), QStringLiteral("square.and.arrow.up.on.square"),
        nullptr);
    exportRows->addWidget(studentsRow);
    exportRows->addWidget(TypeScale::divider(exportBox));
    exportRows->addWidget(backupRow);
    page.layout->addWidget(exportBox);

    auto [importBox, importRows] = group(QStringLiteral("Import"));
    auto [studentsImportRow, importStudents] = cardRow(
        importBox, QStringLiteral("Students CSV"),
        QStringLiteral(
            "Match on the Orvane ID or Microsoft ID, validate fields, and preview additions, updates, and "
            "conflicts before applying."),
        QStringLiteral("Import students.csv\u2026"), QStringLiteral("square.and.arrow.down"), nullptr);
    auto [backupImportRow, importBackup] = cardRow(
        importBox, QStringLiteral("Backup bundle"),
        QStringLiteral(
            "Import a folder exported by this app. Linked records are matched by local UUID and re-applied "
            "in dependency order."),
        QStringLiteral("Import backup folder\u2026"), QStringLiteral("folder.badge.gearshape"), nullptr);
    importRows->addWidget(studentsImportRow);
    importRows->addWidget(TypeScale::divider(importBox));
    importRows->addWidget(backupImportRow);
    page.layout->addWidget(importBox);

    // The buttons are kept for the accessors and the connections below.
    m_exportStudents = exportStudents;
    m_exportBackup = exportBackup;
    m_importStudents = importStudents;
    m_importBackup = importBackup;

    connect(m_exportStudents, &QPushButton::clicked, this, &ImportExportView::chooseStudentsExport);
    connect(m_exportBackup, &QPushButton::clicked, this, &ImportExportView::chooseBackupExport);
    connect(m_importStudents, &QPushButton::clicked, this, &ImportExportView::chooseStudentsImport);
    connect(m_importBackup, &QPushButton::clicked, this, &ImportExportView::chooseBackupImport);
}

void ImportExportView::refreshStudentCount()
{
    // A failed count shows as 0 students.
    const auto counted = m_context.fetchCount<Student>();
    m_studentCount->setText(studentsDescription(counted ? *counted : 0));
}

void ImportExportView::report(const QString& message)
{
    // The text is kept for feedback() even after the alert is closed.
    m_feedback = message;
    // The alert is created once and reused. Its only button has the reject role, so Escape also
    // dismisses it. A report made while the alert is open replaces its text.
    if (!m_feedbackBox) {
        m_feedbackBox =
            new AlertBox(QMessageBox::NoIcon, QStringLiteral("Import & Export"), message, {}, this);
        m_feedbackBox->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
        m_feedbackBox->setWindowModality(Qt::WindowModal);
    }
    m_feedbackBox->setText(message);
    m_feedbackBox->open();
}

void ImportExportView::openDialog(QFileDialog* dialog, const std::function<void(const QString&)>& chosen)
{
    // Deleting the earlier panel leaves at most one panel open at a time.
    delete m_dialog;
    m_dialog = dialog;
    dialog->setWindowModality(Qt::WindowModal);
    // Chosen paths arrive after the panel has closed; a cancelled panel reports nothing.
    connect(dialog, &QFileDialog::finished, this, [this, dialog, chosen](int result) {
        // The selection is read before deleteLater. The panel is not deleted directly because this
        // runs inside its own finished signal.
        const QStringList files = dialog->selectedFiles();
        dialog->deleteLater();
        // Only an accepted panel that has a path continues, and only its first path is used.
        if (result == QDialog::Accepted && !files.isEmpty()) {
            // The work starts once the window manager has taken the panel away and the screen
            // has been drawn again; it blocks the event loop while it runs.
            QTimer::singleShot(panelCloseDelayMs, this, [chosen, path = files.first()] { chosen(path); });
        }
    });
    dialog->open();
}

// Opens a save panel preset to students.csv. The default suffix turns a bare name such as "roster"
// into "roster.csv".
void ImportExportView::chooseStudentsExport()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Export students.csv"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(
        {QStringLiteral("Comma-separated values (*.csv)"), QStringLiteral("Plain text (*.txt)")});
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->selectFile(QStringLiteral("students.csv"));
    openDialog(dialog, [this](const QString& path) { exportStudentsTo(path); });
}

// Opens a panel that accepts only an existing file.
void ImportExportView::chooseStudentsImport()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Import students.csv"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(
        {QStringLiteral("Comma-separated values (*.csv)"), QStringLiteral("Plain text (*.txt)")});
    openDialog(dialog, [this](const QString& path) { importStudentsFrom(path); });
}

void ImportExportView::chooseBackupExport()
{
    auto* dialog = new BackupFolderDialog(this, QStringLiteral("Export Orvane backup bundle"));
    // The non-native panel is required, because BackupFolderDialog works with its widgets: the
    // grid layout, the name field and the button box.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Without the overwrite prompt, an existing folder name goes straight to accept, where
    // BackupFolderDialog keeps it as the target.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
    dialog->selectFile(BackupBundle::defaultFolderName);
    // Runs after the options and the preset name, so the panel's widgets and the name field are in
    // place; if they are not found, no hint is added.
    dialog->addNameHint();
    openDialog(dialog, [this](const QString& path) { exportBackupTo(path); });
}

// Opens a panel that returns a folder, showing only folders.
void ImportExportView::chooseBackupImport()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Import backup folder"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    openDialog(dialog, [this](const QString& path) { importBackupFrom(path); });
}

// Each step runs only if the one before it succeeded: building the CSV, checking it against the
// import's limits by file name, then writing it atomically. The first error becomes the "Export
// failed: " text.
void ImportExportView::exportStudentsTo(const QString& path)
{
    const QList<Student*> students = m_context.fetchOrEmpty<Student>();
    // A list its own import would refuse is not written.
    const auto csv = exportStudentsCSV(students, false);
    Result<void, QString> written =
        csv ? checkExportedCSV(QFileInfo(path).fileName(), *csv, studentsFileLimits)
            : Result<void, QString>(fail(csv.error()));
    if (written)
        written = writeFileAtomically(path, csv->text.toUtf8());
    report(written ? QStringLiteral("Exported students.csv.") : u"Export failed: " + written.error());
}

void ImportExportView::importStudentsFrom(const QString& path)
{
    // The byte limit is applied while reading, before any progress is shown; a file that cannot be
    // read is reported without opening a sheet.
    const auto text = readUtf8TextFile(path, maxStudentsFileBytes);
    if (!text) {
        report(u"Could not read students CSV: " + text.error());
        return;
    }
    m_progress->begin(QStringLiteral("Reading students.csv\u2026"));
    ProgressMeter meter([this](double f) { m_progress->setFraction(f); });
    auto preview = previewStudentImport(*text, &m_context, false, &meter);
    // The overlay is ended before any report, so it never stays up over the alert.
    m_progress->end();
    if (!preview) {
        report(u"Could not read students CSV: " + preview.error().text());
        return;
    }

    ModelContext* context = &m_context;
    auto* sheet = new StudentImportPreviewView(
        std::move(*preview),
        [this, context](const StudentImportPreview& p,
                        const ProgressReport& progress) -> Result<void, QString> {
            // Runs inside applyImport: pending changes are saved first and the import is rolled
            // back if it fails. A failed apply or a failed final save returns its text to the
            // sheet, and the sheet stays open.
            auto applied = applyImport(*context, [&]() -> Result<StudentImportCounts, QString> {
                ProgressMeter meter(progress);
                auto counts = applyStudentImport(p, *context, QDateTime::currentDateTime(), &meter);
                if (!counts)
                    return fail(counts.error());
                if (auto saved = context->save(); !saved)
                    return fail(saved.error().text());
                return *counts;
            });
            if (!applied)
                return fail(applied.error());
            // The sheet is closed before the alert appears. The QPointer guards against a sheet
            // that has already been deleted.
            if (m_studentSheet)
                m_studentSheet->accept();
            report(QStringLiteral("Students import applied: %1 added, %2 updated.")
                       .arg(applied->added)
                       .arg(applied->updated));
            return {};
        },
        this);
    // Every import presents a new sheet.
    delete m_studentSheet;
    // Deleting the earlier sheet first keeps at most one student sheet.
    m_studentSheet = sheet;
    SheetPresenter::present(sheet);
}

void ImportExportView::exportBackupTo(const QString& folder)
{
    m_progress->begin(QStringLiteral("Exporting backup\u2026"));
    ProgressMeter meter([this](double f) { m_progress->setFraction(f); });
    // The files are built under the overlay, and they are written only if building them succeeded.
    auto files = BackupBundle::exportFiles(m_context, QDateTime::currentDateTime(),
                                           BackupBundle::CalendarStore::saved(), &meter);
    Result<void, QString> written;
    if (files)
        written = writeTextFilesToFolder(folder, *files);
    m_progress->end();
    // A build error is reported before a write error. On success only the folder's own name is
    // shown; for example, 9 files written to /x/Backup give "Exported 9 files to Backup."
    if (!files)
        report(u"Export failed: " + files.error().text());
    else if (!written)
        report(u"Export failed: " + written.error());
    else
        report(
            QStringLiteral("Exported %1 files to %2.").arg(files->size()).arg(QFileInfo(folder).fileName()));
}

void ImportExportView::importBackupFrom(const QString& folder)
{
    m_progress->begin(QStringLiteral("Reading backup folder\u2026"));
    ProgressMeter meter([this](double f) { m_progress->setFraction(f); });
    // The preview result is not checked for failure here; it goes to the sheet as it is.
    BackupBundle::Preview preview = BackupBundle::preview(folder, m_context, &meter);
    m_progress->end();

    ModelContext* context = &m_context;
    auto* sheet = new BundlePreviewView(
        std::move(preview),
        [this, context](BackupBundle::Preview& p, const ProgressReport& progress) -> Result<void, QString> {
            auto summary = applyImport(*context, [&]() -> Result<QString, QString> {
                ProgressMeter meter(progress);
                auto applied = BackupBundle::apply(p, *context, QDateTime::currentDateTime(),
                                                   BackupBundle::CalendarStore::saved(), &meter);
                if (!applied)
                    return fail(applied.error().text());
                return *applied;
            });
            // On success the sheet is closed and the summary text returned by the apply becomes
            // the alert.
            if (!summary)
                return fail(summary.error());
            if (m_bundleSheet)
                m_bundleSheet->accept();
            report(*summary);
            return {};
        },
        this);
    // As with student imports, the earlier bundle sheet is deleted so that only the new one
    // remains.
    delete m_bundleSheet;
    m_bundleSheet = sheet;
    SheetPresenter::present(sheet);
}
