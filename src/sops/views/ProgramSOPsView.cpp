/*
 * Shows the stored procedures as a column of cards and runs the section's add, import and export
 * commands. refresh() runs once at construction and on every ModelContext::changed; it rebuilds
 * the cards only when the ordered list of id and revision pairs differs, and carries over which
 * cards have their steps expanded and which card control had focus. Card signals reach editSOP and
 * openSOP by id, and links that need asking go through a confirmation box first. Opening a new
 * file panel, alert or confirmation schedules the previous one for deletion, and QPointer members
 * clear once a box closes and deletes itself.
 */
#include "sops/views/ProgramSOPsView.h"

#include "model/ModelContext.h"
#include "model/ProgramSOP.h"
#include "model/TextRules.h"
#include "sops/ProgramSOPTransfer.h"
#include "sops/ProgramSOPValues.h"
#include "sops/views/ProgramSOPEditorView.h"
#include "sops/views/SOPCard.h"
#include "ui/AlertBox.h"
#include "ui/ConfirmationBox.h"
#include "ui/ContentUnavailableView.h"
#include "ui/OpenExternally.h"
#include "ui/PageColumn.h"
#include "ui/ScreenToolbar.h"
#include "ui/SectionScreen.h"
#include "ui/Theme.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Upper bound in pixels on the page column's width.
constexpr int columnWidth = 900;
// Used both as the page spacing and as the gap between cards.
constexpr int columnSpacing = 16;

QString documentsFolder()
{
    // writableLocation can return an empty string, and the folder may not exist yet; either way
    // the panels start in the home folder instead.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

} // namespace

ProgramSOPsView::ProgramSOPsView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_context(*environment.context)
    , m_openUrl([this](const QUrl& url) { openExternally(url, this); })
{
    ScreenToolbar* toolbar = SectionScreen::addToolbar(this, QStringLiteral("Program SOPs"));
    m_add = toolbar->addAction(QStringLiteral("Add SOP"), QStringLiteral("plus"));
    m_import = toolbar->addAction(QStringLiteral("Import SOPs…"), QStringLiteral("square.and.arrow.down"),
                                  QStringLiteral("Merge procedures from a JSON file"));
    m_export = toolbar->addAction(QStringLiteral("Export SOPs…"), QStringLiteral("square.and.arrow.up"),
                                  QStringLiteral("Save every procedure as one JSON file"));
    connect(m_add, &QToolButton::clicked, this, &ProgramSOPsView::addSOP);
    connect(m_import, &QToolButton::clicked, this, &ProgramSOPsView::chooseImportFile);
    connect(m_export, &QToolButton::clicked, this, &ProgramSOPsView::exportSOPs);

    const SectionScreen::Page screen = SectionScreen::addPage(
        this, QStringLiteral("Program SOPs"),
        QStringLiteral("Reference procedures for university processes. The links point to the live Halvern "
                       "systems; the steps here are a guide and do not replace them."),
        columnSpacing);
    const PageColumn& page = screen.page;
    // The column stays at most 900 pixels wide on wide windows.
    page.column->setMaximumWidth(columnWidth);

    m_cardList = new QWidget(page.column);
    m_cardLayout = new QVBoxLayout(m_cardList);
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(columnSpacing);
    page.layout->addWidget(m_cardList);

    // The empty state sits in the same column as the card list; refresh() keeps exactly one of the
    // two visible.
    m_empty =
        new ContentUnavailableView(QStringLiteral("No SOPs"), QStringLiteral("list.bullet.clipboard"),
                                   QStringLiteral("Add an SOP or import a JSON file distributed by your "
                                                  "program office."),
                                   page.column);
    connect(m_empty->addAction(QStringLiteral("Add SOP"), QStringLiteral("plus")), &QPushButton::clicked,
            this, &ProgramSOPsView::addSOP);
    connect(m_empty->addAction(QStringLiteral("Import SOPs…"), QStringLiteral("square.and.arrow.down")),
            &QPushButton::clicked, this, &ProgramSOPsView::chooseImportFile);
    m_empty->setMinimumHeight(320);
    page.layout->addWidget(m_empty);
    screen.show();

    // Connected before the first refresh(), so no change between building the view and listening
    // is missed; the direct call fills the view at once.
    connect(&m_context, &ModelContext::changed, this, &ProgramSOPsView::refresh);
    refresh();
}

QList<ProgramSOP*> ProgramSOPsView::sops() const
{
    const QCollator& collator = localizedStandardCollator();
    // Titles are compared with the locale-aware collator; when two compare equal, e.g. two records
    // both titled "Leave request", the order of their id texts decides, so the list order is the
    // same on every refresh.
    return m_context.fetchOrEmpty<ProgramSOP>({}, [&collator](const ProgramSOP* a, const ProgramSOP* b) {
        const int order = collator.compare(a->title(), b->title());
        return order != 0 ? order < 0 : uuidTextLess(a->id(), b->id());
    });
}

QList<SOPCard*> ProgramSOPsView::cards() const
{
    QList<SOPCard*> out;
    // qobject_cast skips any layout item that is not an SOPCard, so only cards are returned.
    for (int i = 0; i < m_cardLayout->count(); ++i) {
        if (auto* card = qobject_cast<SOPCard*>(m_cardLayout->itemAt(i)->widget()))
            out.append(card);
    }
    return out;
}

void ProgramSOPsView::refresh()
{
    const QList<ProgramSOP*> list = sops();
    // A snapshot of what would be shown: the cards are rebuilt only when some id, revision or
    // position differs, so a context change that leaves every pair the same keeps the existing
    // cards, their focus and their scroll state.
    QList<std::pair<QUuid, quint32>> shown;
    shown.reserve(list.size());
    for (const ProgramSOP* sop : list)
        shown.append({sop->id(), sop->revision()});
    // Updated before the early return so the export button and empty state follow the list even
    // when the cards are kept.
    m_export->setEnabled(!list.isEmpty());
    m_empty->setVisible(list.isEmpty());
    m_cardList->setVisible(!list.isEmpty());
    if (shown == m_shown)
        return; // nothing shown has changed
    m_shown = shown;

    // The focused control of a card comes back on that procedure's new card.
    QUuid focusedCard;
    QString focusedControl;
    // Only focus inside the card list counts. Walking up the parents to the nearest SOPCard gives
    // its record id, and the control is remembered by objectName, which is why card controls carry
    // names such as "sopEdit"; a control without a name is not restored.
    if (QWidget* focus = focusWidget(); focus && m_cardList->isAncestorOf(focus)) {
        for (QWidget* w = focus; w && w != m_cardList; w = w->parentWidget()) {
            if (auto* card = qobject_cast<SOPCard*>(w)) {
                focusedCard = card->sopId();
                focusedControl = focus->objectName();
                break;
            }
        }
    }

    // takeAt(0) until it returns null empties the layout; takeAt gives up the item, so the item
    // and its widget are deleted separately, and the old card takes its child controls with it.
    while (QLayoutItem* item = m_cardLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ProgramSOP* sop : list) {
        auto* card = new SOPCard(*sop, m_cardList);
        const QUuid id = sop->id();
        // Expansion is kept by record id in m_expanded, so it survives rebuilds. It is restored
        // before the expansion signal is connected, so restoring does not feed back into the set.
        card->setStepsExpanded(m_expanded.contains(id));
        // The lambdas capture the id, not the card, so they act on whatever record has that id
        // when clicked.
        connect(card, &SOPCard::openRequested, this, [this, id] { openSOP(id); });
        connect(card, &SOPCard::editRequested, this, [this, id] { editSOP(id); });
        connect(card, &SOPCard::stepsExpandedChanged, this, [this, id](bool expanded) {
            if (expanded)
                m_expanded.insert(id);
            else
                m_expanded.remove(id);
        });
        m_cardLayout->addWidget(card);
        // Focus returns to the control with the same objectName on the new card for the same
        // record; if the record is gone, focus is not restored.
        if (id == focusedCard && !focusedControl.isEmpty()) {
            if (auto* control = card->findChild<QWidget*>(focusedControl))
                control->setFocus();
        }
    }
}

void ProgramSOPsView::addSOP()
{
    // m_editor tracks only the latest editor; the QPointer turns null once that sheet is deleted.
    m_editor = openProgramSOPEditor(this, m_context, std::nullopt);
}

void ProgramSOPsView::editSOP(const QUuid& id)
{
    // A click can arrive for a record removed before the next refresh; then no editor opens.
    if (!m_context.find<ProgramSOP>(id))
        return;
    m_editor = openProgramSOPEditor(this, m_context, id);
}

void ProgramSOPsView::openSOP(const QUuid& id)
{
    const ProgramSOP* sop = m_context.find<ProgramSOP>(id);
    // A missing record and a record without a resolvable URL both end here with nothing opened.
    const auto url = sop ? ProgramSOPValues::resolvedURL(*sop) : std::nullopt;
    if (!url)
        return;
    // Links that ProgramSOPValues lets open directly skip the confirmation.
    if (ProgramSOPValues::opensWithoutAsking(*url)) {
        m_openUrl(*url);
        return;
    }
    // Another kind of link (a file, another application) could start something on this computer.
    if (m_confirmation)
        m_confirmation->deleteLater();
    // A confirmation still open from an earlier click is scheduled for deletion, so m_confirmation
    // always refers to the newest box.
    AlertBox* box = makeConfirmationBox(
        QStringLiteral("Open this link?"),
        QStringLiteral(
            "“%1” is not a web or e-mail link. It opens in whatever application handles “%2:” links. "
            "Open it only if you trust where this SOP came from.")
            .arg(url->toString(), url->scheme()),
        QStringLiteral("Open Link"), this);
    // The box deletes itself when closed, which clears the m_confirmation QPointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The link is captured by value, so confirming opens the URL exactly as shown in the message
    // even if the record changes meanwhile; dismissing the box opens nothing.
    connect(confirmationAction(box), &QPushButton::clicked, this, [this, link = *url] { m_openUrl(link); });
    m_confirmation = box;
    box->open();
}

void ProgramSOPsView::chooseImportFile()
{
    if (m_panel)
        m_panel->deleteLater();
    // Reusing one m_panel slot means import and export never leave two live panels referenced at
    // once.
    auto* panel = new QFileDialog(this, QStringLiteral("Import SOPs"), documentsFolder());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile limits the choice to one file that already exists.
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(QStringLiteral("JSON files (*.json)"));
    // fileSelected is emitted only when the user accepts, so cancelling the panel does nothing.
    connect(panel, &QFileDialog::fileSelected, this, &ProgramSOPsView::importFile);
    m_panel = panel;
    panel->open();
}

void ProgramSOPsView::importFile(const QString& path)
{
    // Two stages: readFile() returns decoded payloads or an error string, then importPayloads()
    // merges them into the context and returns added and updated counts or an error object with
    // text(). Either failure stops with an alert.
    const auto payloads = ProgramSOPTransfer::readFile(path);
    if (!payloads) {
        showMessage(QStringLiteral("Couldn't import SOPs: ") + payloads.error());
        return;
    }
    const auto counts =
        ProgramSOPTransfer::importPayloads(m_context, *payloads, QDateTime::currentDateTime());
    if (!counts) {
        showMessage(QStringLiteral("Couldn't import SOPs: ") + counts.error().text());
        return;
    }
    // Success is reported too, e.g. counts of 2 and 1 give "Imported 2 added, 1 updated."
    showMessage(QStringLiteral("Imported %1 added, %2 updated.").arg(counts->added).arg(counts->updated));
}

void ProgramSOPsView::exportSOPs()
{
    // Repeats the disabled export button's rule for direct calls: with no procedures, no panel
    // opens.
    if (sops().isEmpty())
        return;
    if (m_panel)
        m_panel->deleteLater();
    auto* panel = new QFileDialog(this, QStringLiteral("Export SOPs"), documentsFolder());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setNameFilter(QStringLiteral("JSON files (*.json)"));
    // A name typed without an extension gets ".json" appended.
    panel->setDefaultSuffix(QStringLiteral("json"));
    panel->selectFile(ProgramSOPTransfer::defaultFileName);
    connect(panel, &QFileDialog::fileSelected, this, &ProgramSOPsView::exportTo);
    m_panel = panel;
    panel->open();
}

void ProgramSOPsView::exportTo(const QString& path)
{
    // The transfer functions take const pointers, so the sorted list is copied into that form.
    QList<const ProgramSOP*> list;
    for (const ProgramSOP* sop : sops())
        list.append(sop);
    // Nothing is written while a procedure holds a value that could not be read.
    if (const std::optional<QString> refused = ProgramSOPTransfer::exportRefusal(list)) {
        showMessage(*refused);
        return;
    }
    // Checks run in order and the first failure is shown: the size check against the chosen file
    // name, then the write itself. A successful export shows no message.
    const QByteArray bytes = ProgramSOPTransfer::exportJSON(list);
    // A file its own import would refuse is not written.
    if (auto fits = ProgramSOPTransfer::checkExportSize(QFileInfo(path).fileName(), bytes.size()); !fits)
        showMessage(fits.error());
    else if (auto written = ProgramSOPTransfer::writeFile(path, bytes); !written)
        showMessage(written.error());
}

void ProgramSOPsView::showMessage(const QString& message)
{
    // Any alert still open is scheduled for deletion, so only one message is referenced at a time.
    if (m_alert)
        m_alert->deleteLater();
    auto* alert =
        new AlertBox(QMessageBox::NoIcon, QStringLiteral("Program SOPs"), message, {}, this, QMessageBox::Ok);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal blocks only this window while the message is open, not the whole application.
    alert->setWindowModality(Qt::WindowModal);
    m_alert = alert;
    alert->open();
}
