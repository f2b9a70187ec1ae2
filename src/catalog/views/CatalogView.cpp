/*
 * Presents the course catalog as a filtered list of course cards under a toolbar and a filter bar.
 * Every change to the model context and every filter change runs refresh, which rebuilds the year
 * picker, filters the courses, reuses the card already made for each course id, deletes cards
 * whose course left the list and puts the rest in the filtered order. Signals from the cards carry
 * course or offering ids to handlers that call CatalogOfferings and pass any failure text to one
 * window-modal alert. A new file picker or deletion confirmation replaces an earlier one, and an
 * alert not yet closed is reused.
 */
#include "catalog/views/CatalogView.h"

#include "catalog/CatalogOfferings.h"
#include "catalog/views/CatalogCourseCard.h"
#include "catalog/views/CatalogCourseEditor.h"
#include "model/Catalog.h"
#include "model/ModelContext.h"
#include "shell/ViewEnvironment.h"
#include "ui/AlertBox.h"
#include "ui/ConfirmationBox.h"
#include "ui/ContentUnavailableView.h"
#include "ui/OpenExternally.h"
#include "ui/PageColumn.h"
#include "ui/ScreenToolbar.h"
#include "ui/SearchField.h"
#include "ui/SectionScreen.h"
#include "ui/SheetPresenter.h"
#include "ui/TabOrder.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Spacing between the page's sections and between the filter bar's controls.
constexpr int columnSpacing = 16;

// Makes a filter combo box named for accessibility and tooltip; its width follows its longest
// item.
QComboBox* picker(const QString& name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setAccessibleName(name);
    combo->setToolTip(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// The alert's message for an action's outcome: none when it went well.
template<typename T> std::optional<QString> failureText(const Result<T, SaveError>& outcome)
{
    // A Result that tests true succeeded; otherwise the error's text becomes the message.
    if (outcome)
        return std::nullopt;
    return outcome.error().text();
}

} // namespace

// m_openFile opens a local path with the platform's handler; the temporary directory kept here is
// passed to syllabusToOpen.
CatalogView::CatalogView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_context(*environment.context)
    , m_openFile([this](const QString& path) { openExternally(QUrl::fromLocalFile(path), this); })
    , m_tempRoot(QDir::tempPath())
{
    ScreenToolbar* toolbar = SectionScreen::addToolbar(this, QStringLiteral("Catalog"));
    m_add = toolbar->addAction(QStringLiteral("Add Course"), QStringLiteral("plus"));
    connect(m_add, &QToolButton::clicked, this, &CatalogView::addCourse);

    const SectionScreen::Page screen = SectionScreen::addPage(
        this, QStringLiteral("Course catalog"),
        QStringLiteral("Register the complete list of courses offered in the program. Open a course to see "
                       "its description and instruction history. Degree-requirement mapping is configured in "
                       "Settings ▸ Requirements."),
        columnSpacing);
    // An always-present scroll bar keeps the page's width unchanged as the cards' total height
    // crosses the viewport's.
    screen.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const PageColumn& page = screen.page;
    page.layout->addWidget(buildFilterBar(page.column));

    m_empty = new ContentUnavailableView(
        QStringLiteral("No matching courses"), QStringLiteral("books.vertical"),
        QStringLiteral("Try another search, campus, modality, or catalog year."), page.column);
    m_empty->setMinimumHeight(280);
    page.layout->addWidget(m_empty);

    m_cardList = new QWidget(page.column);
    m_cardLayout = new QVBoxLayout(m_cardList);
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(12);
    page.layout->addWidget(m_cardList);
    screen.show();

    // Any change in the context, made from this view or elsewhere, redraws the list.
    connect(&m_context, &ModelContext::changed, this, [this] { refresh(); });
    refresh();
}

QWidget* CatalogView::buildFilterBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(columnSpacing);
    m_search = new SearchField(QStringLiteral("Search courses, terms, and instructors"),
                               std::chrono::milliseconds(150), bar);
    // Each filter handler copies the current filters, changes one field and hands the copy to
    // setFilters, which refreshes.
    connect(m_search, &SearchField::textChanged, this, [this](const QString& text) {
        CatalogBrowsing::Filters f = m_filters;
        f.search = text;
        setFilters(f);
    });
    row->addWidget(m_search, 1);

    m_year = picker(QStringLiteral("Catalog year"), bar);
    // activated fires only on a user's choice, so refreshYearPicker's own index changes do not
    // come back here; index 0 is "All years" and means no year filter, and any other index filters
    // on that item's text.
    connect(m_year, &QComboBox::activated, this, [this](int index) {
        CatalogBrowsing::Filters f = m_filters;
        f.year = index <= 0 ? std::nullopt : std::optional<QString>(m_year->itemText(index));
        setFilters(f);
    });
    row->addWidget(m_year);

    m_campus = picker(QStringLiteral("Campus"), bar);
    // Item data -1 stands for no filter and any other value is the enum's integer; Campus::unknown
    // is not offered as a choice.
    m_campus->addItem(QStringLiteral("All campuses"), -1);
    for (Campus campus : allCases<Campus>()) {
        if (campus != Campus::unknown)
            m_campus->addItem(title(campus), int(campus));
    }
    connect(m_campus, &QComboBox::activated, this, [this](int index) {
        CatalogBrowsing::Filters f = m_filters;
        const int value = m_campus->itemData(index).toInt();
        f.campus = value < 0 ? std::nullopt : std::optional<Campus>(Campus(value));
        setFilters(f);
    });
    row->addWidget(m_campus);

    m_modality = picker(QStringLiteral("Modality"), bar);
    m_modality->addItem(QStringLiteral("All modalities"), -1);
    // Every modality is listed, with no case left out as for campuses.
    for (CourseModality modality : allCases<CourseModality>())
        m_modality->addItem(title(modality), int(modality));
    connect(m_modality, &QComboBox::activated, this, [this](int index) {
        CatalogBrowsing::Filters f = m_filters;
        const int value = m_modality->itemData(index).toInt();
        f.modality = value < 0 ? std::nullopt : std::optional<CourseModality>(CourseModality(value));
        setFilters(f);
    });
    row->addWidget(m_modality);
    return bar;
}

// The context's catalog courses narrowed by the current filters, in the order CatalogBrowsing
// returns.
QList<CatalogCourse*> CatalogView::filteredCourses() const
{
    return CatalogBrowsing::filteredCourses(m_context.fetchOrEmpty<CatalogCourse>(), m_filters);
}

// The cards in layout order, skipping any layout item that is not a card.
QList<CatalogCourseCard*> CatalogView::cards() const
{
    QList<CatalogCourseCard*> out;
    for (int i = 0; i < m_cardLayout->count(); ++i) {
        if (auto* c = qobject_cast<CatalogCourseCard*>(m_cardLayout->itemAt(i)->widget()))
            out.append(c);
    }
    return out;
}

ContentUnavailableView* CatalogView::shownEmptyState() const
{
    // isVisibleTo asks relative to this view, so the answer holds even while the view itself is
    // hidden.
    return m_empty->isVisibleTo(this) ? m_empty : nullptr;
}

void CatalogView::setFilters(const CatalogBrowsing::Filters& filters)
{
    m_filters = filters;
    refresh();
}

void CatalogView::refreshYearPicker()
{
    // Example: with courses from 2025 and 2026 and the filter on 2024, entries read "All years",
    // 2025, 2026, 2024 and index 3 is chosen; the combo box is refilled only when this list
    // differs from what it shows, with its signals silenced meanwhile.
    QStringList entries{QStringLiteral("All years")};
    entries += CatalogBrowsing::catalogYears(m_context.fetchOrEmpty<CatalogCourse>());
    // A chosen year stays chosen (and listed) while its courses are gone.
    if (m_filters.year && !entries.mid(1).contains(*m_filters.year))
        entries.append(*m_filters.year);
    QStringList current;
    for (int i = 0; i < m_year->count(); ++i)
        current << m_year->itemText(i);
    const QSignalBlocker block(m_year);
    if (current != entries) {
        m_year->clear();
        m_year->addItems(entries);
    }
    m_year->setCurrentIndex(m_filters.year ? int(entries.indexOf(*m_filters.year)) : 0);
}

void CatalogView::refresh(bool animated)
{
    refreshYearPicker();
    const QList<CatalogCourse*> courses = filteredCourses();
    m_empty->setVisible(courses.isEmpty());
    m_cardList->setVisible(!courses.isEmpty());

    // Reusing cards by course id keeps each card's widgets, focus and typed text across a refresh.
    QHash<QUuid, CatalogCourseCard*> kept;
    for (CatalogCourse* course : courses) {
        // take removes the entry, so whatever remains in m_cards afterwards belongs to courses no
        // longer listed.
        CatalogCourseCard* c = m_cards.take(course->id());
        if (!c) {
            c = new CatalogCourseCard(*course, m_cardList);
            const QUuid id = course->id();
            // The id is captured by value, so each handler still names the right course after the
            // list changes.
            connect(c, &CatalogCourseCard::toggleRequested, this, [this, id] { toggleExpanded(id); });
            connect(c, &CatalogCourseCard::editRequested, this, [this, id] { editCourse(id); });
            connect(c, &CatalogCourseCard::addOfferingRequested, this, [this, id] { addTerm(id); });
            connect(c, &CatalogCourseCard::uploadSyllabusRequested, this, &CatalogView::uploadSyllabus);
            connect(c, &CatalogCourseCard::openSyllabusRequested, this, &CatalogView::openSyllabus);
            connect(c, &CatalogCourseCard::removeSyllabusRequested, this, &CatalogView::removeSyllabus);
            connect(c, &CatalogCourseCard::deleteOfferingRequested, this, &CatalogView::requestTermDeletion);
            connect(c, &CatalogCourseCard::commitRequested, this, &CatalogView::saveChanges);
        }
        kept.insert(course->id(), c);
    }
    for (CatalogCourseCard* gone : std::as_const(m_cards)) {
        // Focus inside a card about to go moves to the search field rather than being lost with
        // it.
        if (gone->isAncestorOf(QApplication::focusWidget()))
            m_search->lineEdit()->setFocus();
        m_cardLayout->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    m_cards = kept;
    // Moving only cards out of place brings the layout into the filtered order; with A, B, C shown
    // and C, A, B wanted, C moves to index 0, after which A and B already stand at 1 and 2.
    for (int i = 0; i < courses.size(); ++i) {
        CatalogCourseCard* c = m_cards.value(courses.at(i)->id());
        if (m_cardLayout->indexOf(c) != i) {
            m_cardLayout->removeWidget(c);
            m_cardLayout->insertWidget(i, c);
        }
        // Expansion lives in m_expanded, so it survives a card being deleted and made again.
        c->setExpanded(m_expanded.contains(c->courseId()));
        c->refresh(animated);
        // Cards made under an already shown list need an explicit show.
        c->show();
    }
    // Cards and rows made or moved since the first showing are reached by Tab where they stand.
    setTabOrderFromLayouts(this);
}

void CatalogView::addCourse()
{
    // The editor deletes itself when it closes; m_editor refers only to the most recently opened
    // one.
    m_editor = openCatalogCourseEditor(this, m_context, std::nullopt);
}

void CatalogView::editCourse(const QUuid& courseId)
{
    // A course gone since its card asked opens nothing.
    if (m_context.find<CatalogCourse>(courseId))
        m_editor = openCatalogCourseEditor(this, m_context, courseId);
}

void CatalogView::toggleExpanded(const QUuid& courseId)
{
    // Collapsing a card saves pending edits; expanding saves nothing.
    if (m_expanded.remove(courseId))
        saveChanges();
    else
        m_expanded.insert(courseId);
    if (CatalogCourseCard* c = m_cards.value(courseId))
        c->setExpanded(m_expanded.contains(courseId), true);
    setTabOrderFromLayouts(this);
}

void CatalogView::addTerm(const QUuid& courseId)
{
    // A refused save leaves the new term pending like any in-place edit: the automatic save
    // stores it and its banner tells why it cannot yet.
    (void)CatalogOfferings::addTerm(m_context, courseId, QDateTime::currentDateTime());
    // The new row grows in now, not at the next redraw.
    refresh(true);
}

// Remembers the target offering and opens a window-modal picker for one existing file; a picker
// from an earlier request is scheduled for deletion, and m_syllabusTarget now names the latest
// offering.
void CatalogView::uploadSyllabus(const QUuid& offeringId)
{
    if (!m_context.find<CourseOffering>(offeringId))
        return;
    m_syllabusTarget = offeringId;
    if (m_picker)
        m_picker->deleteLater();
    auto* dialog = new QFileDialog(this, QStringLiteral("Choose a syllabus"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(
        {QStringLiteral("Syllabus files (*.pdf *.rtf *.txt *.text *.html *.htm *.docx *.doc)")});
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int result) {
        const QStringList chosen = dialog->selectedFiles();
        // Cancelling, or accepting with no file selected, passes no path.
        importSyllabus(result == QDialog::Accepted && !chosen.isEmpty()
                           ? std::optional<QString>(chosen.first())
                           : std::nullopt);
    });
    m_picker = dialog;
    dialog->open();
}

void CatalogView::importSyllabus(const std::optional<QString>& path)
{
    if (!m_syllabusTarget)
        return;
    // The target is cleared first, so a second finish for the same pick imports nothing.
    const QUuid target = *std::exchange(m_syllabusTarget, std::nullopt);
    // A cancelled pick changes nothing and says nothing.
    if (!path)
        return;
    // Only a failed import produces a message.
    showMessage(failureText(
        CatalogOfferings::importSyllabus(m_context, target, *path, QDateTime::currentDateTime())));
}

void CatalogView::openSyllabus(const QUuid& offeringId)
{
    // A failure is shown as its message, and a success carrying no path opens nothing and says
    // nothing.
    const auto copy = CatalogOfferings::syllabusToOpen(m_context, offeringId, m_tempRoot);
    if (!copy) {
        showMessage(copy.error());
        return;
    }
    if (*copy)
        m_openFile(**copy);
}

void CatalogView::removeSyllabus(const QUuid& offeringId)
{
    // Only a failed removal produces a message.
    showMessage(
        failureText(CatalogOfferings::removeSyllabus(m_context, offeringId, QDateTime::currentDateTime())));
}

void CatalogView::requestTermDeletion(const QUuid& offeringId)
{
    const CourseOffering* offering = m_context.find<CourseOffering>(offeringId);
    // An offering gone since its row asked gets no confirmation; the text tells whether an
    // uploaded syllabus goes with the term.
    if (!offering)
        return;
    // Only one confirmation is kept; an earlier one is scheduled for deletion.
    if (m_confirmation)
        m_confirmation->deleteLater();
    AlertBox* box = makeConfirmationBox(
        QStringLiteral("Delete this term from the instruction history?"),
        offering->hasSyllabus() ? QStringLiteral("The uploaded syllabus for this term will be deleted too.")
                                : QStringLiteral("This removes the row only."),
        QStringLiteral("Delete"), this);
    // The offering's id is captured, so the Delete button acts on the term that raised this
    // confirmation.
    connect(confirmationAction(box), &QPushButton::clicked, this,
            [this, offeringId] { deleteTerm(offeringId); });
    m_confirmation = box;
    // Shown as a sheet is, so the focus it gives back stays on the page.
    SheetPresenter::present(box);
}

void CatalogView::deleteTerm(const QUuid& offeringId)
{
    // The failure is kept while the list is redrawn, so any alert appears over the updated list.
    const std::optional<QString> failure = failureText(CatalogOfferings::deleteTerm(m_context, offeringId));
    // The deleted row shrinks away now, not at the next redraw.
    refresh(true);
    showMessage(failure);
}

void CatalogView::saveChanges()
{
    // A refused save undoes nothing and says nothing here: the edits stay pending for the
    // automatic save, whose banner tells why and tries again.
    (void)CatalogOfferings::saveChanges(m_context);
}

void CatalogView::showMessage(const std::optional<QString>& message)
{
    // With no message this does nothing; an alert is made only when none is held, and it deletes
    // itself when closed.
    if (!message)
        return;
    // A later failure replaces a message not yet read.
    if (!m_alert) {
        const QString title = QStringLiteral("Couldn't complete that");
        auto* alert = new AlertBox(QMessageBox::Warning, title, title, *message, this, QMessageBox::Ok);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        m_alert = alert;
    }
    m_alert->setInformativeText(*message);
    m_alert->open();
}
