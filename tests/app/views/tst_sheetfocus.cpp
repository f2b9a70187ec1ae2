// Where the keyboard focus goes when a sheet closes: back to the control that opened it (found
// again when the save rebuilt its page), or to its nearest neighbour when that control is gone;
// never into the sidebar, where the next arrow key would change the section.

#include "app/views/ContentView.h"
#include "calendar/AcademicEvent.h"
#include "catalog/views/DegreeRequirementsSettingsView.h"
#include "dashboard/views/BriefingParts.h"
#include "dashboard/views/DashboardView.h"
#include "exchange/views/ImportExportView.h"
#include "matters/views/MatterCard.h"
#include "matters/views/MatterTaskRow.h"
#include "matters/views/TrackerView.h"
#include "model/Advising.h"
#include "model/CourseRecords.h"
#include "model/Interaction.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/ProgramSOP.h"
#include "model/Student.h"
#include "model/StudyPlan.h"
#include "model/TextRules.h"
#include "partners/views/PartnerCard.h"
#include "partners/views/PartnersView.h"
#include "placements/PlanningBoard.h"
#include "placements/views/PracticaPlanningView.h"
#include "placements/views/PracticumCardView.h"
#include "placements/views/PracticumEditorView.h"
#include "shell/AppNavigation.h"
#include "students/views/StudentDetailView.h"
#include "students/views/StudentOverviewView.h"
#include "students/views/StudentsView.h"
#include "students/views/StudyLeaveTab.h"
#include "ui/AlertBox.h"
#include "ui/AppStyle.h"
#include "ui/ConfirmationBox.h"
#include "ui/LazyCardList.h"

#include "Caseload.h"
#include "SheetDriving.h"
#include "TempStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace SheetDriving;

class TestSheetFocus : public QObject {
    Q_OBJECT

    TempStore m_store;
    std::unique_ptr<ModelContext> m_ctx;
    AppNavigation m_navigation;
    ShownContent m_shown{m_navigation};
    std::unique_ptr<QWidget> m_window; // a window of its own (the settings' Requirements tab)
    QTemporaryDir m_files;
    QUuid m_student;

    // One sheet from its real opener: shows the screen and returns the control to press.
    struct Case {
        QString name;
        std::function<QWidget*(TestSheetFocus&)> opener;
        QList<Closing> closings;
        // What the press on the opener does, where the test cannot press it: a file panel's
        // answer, a menu's item. None: Space on the opener.
        std::function<void(TestSheetFocus&, QWidget* opener)> press = {};
    };

    static QList<Case> cases();

    ContentView& content() { return m_shown.content(); }

    QWidget* screen(SidebarSection section) { return m_shown.screen(section); }

    // The student's detail on the Students screen, on tab.
    QWidget* studentTab(StudentDetailSection tab) { return m_shown.studentTab(m_student, tab); }

    StudentDetailView* studentDetail()
    {
        studentTab(StudentDetailSection::overview);
        return screen(SidebarSection::students)->findChild<StudentDetailView*>();
    }

    PartnersView* partnersView()
    {
        QWidget* shown = screen(SidebarSection::partners);
        if (auto* view = qobject_cast<PartnersView*>(shown))
            return view;
        return shown->findChild<PartnersView*>();
    }

    ImportExportView* importExport()
    {
        QWidget* shown = screen(SidebarSection::importExport);
        if (auto* view = qobject_cast<ImportExportView*>(shown))
            return view;
        return shown->findChild<ImportExportView*>();
    }

    // Closes the message that reports the export, as the advisor does.
    static void dismissFeedback(ImportExportView* view)
    {
        if (AlertBox* box = view->feedbackBox()) {
            // Once it has come up, so that its activation does not arrive after it closed.
            if (!QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }))
                qWarning("The export's message did not come up.");
            box->accept();
        }
        if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }))
            qWarning("The export's message stayed open.");
        giveActivationBack(view->window());
    }

    // Files written by the export once, for the imports' previews.
    QString writeStudentList()
    {
        ImportExportView* view = importExport();
        const QString path = m_files.filePath(QStringLiteral("students.csv"));
        if (!QFile::exists(path)) {
            view->exportStudentsTo(path);
            dismissFeedback(view);
        }
        return path;
    }

    QString writeBackup()
    {
        ImportExportView* view = importExport();
        const QString folder = m_files.filePath(QStringLiteral("backup"));
        if (!QDir(folder).exists()) {
            view->exportBackupTo(folder);
            dismissFeedback(view);
        }
        return folder;
    }

    // Presses opener by keyboard (or as press says) and returns the sheet it opened.
    QDialog* openFrom(QWidget* opener, const std::function<void(TestSheetFocus&, QWidget*)>& press = {})
    {
        if (!press)
            return SheetDriving::openFrom(opener);
        return SheetDriving::openFrom(opener, [this, &press](QWidget* pressed) { press(*this, pressed); });
    }

    // Removes records (in this order) from the store once the test ends, however it ends.
    [[nodiscard]] auto removedAtEnd(QList<Record*> records)
    {
        return qScopeGuard([this, records] {
            for (Record* record : records)
                m_ctx->remove(record);
            QVERIFY(m_ctx->save());
        });
    }

    bool inSidebar(const QWidget* widget) const { return m_shown.inSidebar(widget); }

private slots:
    void initTestCase();
    void cleanup();

    void focusComesBackToTheOpener_data();
    void focusComesBackToTheOpener();
    void focusGoesToANeighbourOfADeletedRow();
    void aTabClickKeepsTheFocusOnTheStudentsPage();
    void arrowKeysOnAPageButtonKeepTheStudent_data();
    void arrowKeysOnAPageButtonKeepTheStudent();
    void markReviewedKeepsTheFocusOnTheStudentsPage_data();
    void markReviewedKeepsTheFocusOnTheStudentsPage();
    void aPageRebuiltFromElsewhereStaysWhereItWas_data();
    void aPageRebuiltFromElsewhereStaysWhereItWas();
    void aSelectedTextOutlivesARedraw_data();
    void aSelectedTextOutlivesARedraw();
    void focusStaysWithThePartnerItWasOn_data();
    void focusStaysWithThePartnerItWasOn();
    void anEditThatReordersTheListKeepsTheFocusOnItsRow();
    void aDeletedContactLeavesTheFocusOnItsPartner();
    void aRowThatLeavesOneBoxKeepsTheFocusInThatBox();
    void aPartnerRenamedPastTheBuiltCardsKeepsTheFocus();
    void aBoardCardSortedPastTheBuiltCardsKeepsTheFocus();
    void aListLeftEmptyKeepsTheFocus_data();
    void aListLeftEmptyKeepsTheFocus();
    void aContactWhoseTypeChangesKeepsTheFocus_data();
    void aContactWhoseTypeChangesKeepsTheFocus();
    void aTaskMarkedDoneLeavesThePageWhereItWas();
};

QList<TestSheetFocus::Case> TestSheetFocus::cases()
{
    const QList<Closing> all{Closing::save, Closing::cancel, Closing::returnKey, Closing::escape};
    const QList<Closing> dismissed{Closing::cancel, Closing::escape};
    using T = TestSheetFocus;
    using Tab = StudentDetailSection;
    const auto detailAction = [](QToolButton* (StudentDetailView::*action)() const) {
        return [action](T& t) -> QWidget* {
            StudentDetailView* detail = t.studentDetail();
            return detail ? (detail->*action)() : nullptr;
        };
    };
    return {
        {QStringLiteral("Edit Student"), detailAction(&StudentDetailView::editButton), all},
        {QStringLiteral("Capstone details"), detailAction(&StudentDetailView::capstoneButton), all},
        {QStringLiteral("New matter from the student"), detailAction(&StudentDetailView::newMatterButton),
         dismissed},
        {QStringLiteral("Log interaction from the student"),
         detailAction(&StudentDetailView::logInteractionButton), dismissed},
        {QStringLiteral("Edit interaction"),
         [](T& t) -> QWidget* { return button(t.studentTab(Tab::interactions), QStringLiteral("Edit")); },
         all},
        {QStringLiteral("Add audit decision"),
         [](T& t) -> QWidget* {
             return button(
                 t.studentTab(Tab::degree)->findChild<QWidget*>(QStringLiteral("auditDecisionsSection")),
                 QStringLiteral("Add decision"));
         },
         dismissed},
        {QStringLiteral("Edit audit decision"),
         [](T& t) -> QWidget* {
             return button(
                 t.studentTab(Tab::degree)->findChild<QWidget*>(QStringLiteral("auditDecisionsSection")),
                 QStringLiteral("Edit"));
         },
         all},
        {QStringLiteral("Edit course attempt"),
         [](T& t) -> QWidget* {
             return button(
                 t.studentTab(Tab::degree)->findChild<QWidget*>(QStringLiteral("courseHistorySection")),
                 QStringLiteral("Edit"));
         },
         all},
        {QStringLiteral("Import transcript"),
         [](T& t) -> QWidget* {
             return button(
                 t.studentTab(Tab::degree)->findChild<QWidget*>(QStringLiteral("courseHistorySection")),
                 QStringLiteral("Import transcript"));
         },
         {Closing::escape}},
        {QStringLiteral("Edit planned term"),
         [](T& t) -> QWidget* {
             return button(t.studentTab(Tab::study)->findChild<QWidget*>(QStringLiteral("plannedTerms")),
                           QStringLiteral("Edit"));
         },
         all},
        {QStringLiteral("Add leave request"),
         [](T& t) -> QWidget* { return named(t.studentTab(Tab::study), QStringLiteral("addLeaveButton")); },
         all},
        {QStringLiteral("Edit placement plan"),
         [](T& t) -> QWidget* { return named(t.studentTab(Tab::placement), QStringLiteral("planButton")); },
         all},
        {QStringLiteral("Edit Program SOP"),
         [](T& t) -> QWidget* {
             return named(t.screen(SidebarSection::programSOPs), QStringLiteral("sopEdit"));
         },
         all},
        {QStringLiteral("Edit matter"),
         [](T& t) -> QWidget* {
             QWidget* tracker = t.screen(SidebarSection::tracker);
             QWidget* card =
                 tracker->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^matterCard-"))).value(0);
             return button(card, QStringLiteral("Edit"));
         },
         all},
        {QStringLiteral("Add task"),
         [](T& t) -> QWidget* { return named(t.screen(SidebarSection::tracker), QStringLiteral("addTask")); },
         dismissed},
        {QStringLiteral("Bulk actions"),
         [](T& t) -> QWidget* {
             return button(t.screen(SidebarSection::students), QStringLiteral("Bulk Actions"));
         },
         dismissed},
        {QStringLiteral("Edit partner"),
         [](T& t) -> QWidget* {
             return named(t.screen(SidebarSection::partners), QStringLiteral("partnerEdit"));
         },
         all},
        {QStringLiteral("Edit partner contact"),
         [](T& t) -> QWidget* {
             return named(t.screen(SidebarSection::partners), QStringLiteral("contactEdit"));
         },
         all},
        {QStringLiteral("Edit catalog course"),
         [](T& t) -> QWidget* {
             QWidget* catalog = t.screen(SidebarSection::catalog);
             return button(catalog->findChild<QWidget*>(QStringLiteral("catalogCourseCard")),
                           QStringLiteral("Edit"));
         },
         all},
        {QStringLiteral("Edit practicum card"),
         [](T& t) -> QWidget* {
             // A card the sheet can save as it stands: one with no problem shown.
             const auto cards =
                 t.screen(SidebarSection::practicaPlanning)->findChildren<PracticumCardView*>();
             for (PracticumCardView* card : cards) {
                 const auto* problem = card->findChild<QWidget*>(QStringLiteral("problem"));
                 if (!problem || problem->isHidden())
                     return named(card, QStringLiteral("cardActions"));
             }
             return nullptr;
         },
         all,
         // "Edit…" from the card's menu: the focus stays on the menu's button meanwhile.
         [](T&, QWidget* actions) {
             for (QWidget* w = actions; w; w = w->parentWidget()) {
                 if (auto* card = qobject_cast<PracticumCardView*>(w)) {
                     emit card->editRequested();
                     return;
                 }
             }
         }},
        {QStringLiteral("Review academic calendar"),
         [](T& t) -> QWidget* {
             return button(t.screen(SidebarSection::academicCalendar), QStringLiteral("Review selection"));
         },
         all},
        {QStringLiteral("Student list preview"),
         [](T& t) -> QWidget* {
             t.writeStudentList();
             return t.importExport()->importStudentsButton();
         },
         dismissed,
         // The file panel has given its path: the preview opens over the button that asked.
         [](T& t, QWidget*) { t.importExport()->importStudentsFrom(t.writeStudentList()); }},
        {QStringLiteral("Backup preview"),
         [](T& t) -> QWidget* {
             t.writeBackup();
             return t.importExport()->importBackupButton();
         },
         dismissed, [](T& t, QWidget*) { t.importExport()->importBackupFrom(t.writeBackup()); }},
        {QStringLiteral("New concentration"),
         [](T& t) -> QWidget* {
             t.m_window = std::make_unique<DegreeRequirementsSettingsView>(*t.m_ctx);
             t.m_window->resize(900, 700);
             t.m_window->show();
             if (!QTest::qWaitForWindowActive(t.m_window.get()))
                 return nullptr;
             return button(t.m_window.get(), QStringLiteral("Add concentration"));
         },
         dismissed},
    };
}

void TestSheetFocus::initTestCase()
{
    QApplication::setStyle(new AppStyle);
    QVERIFY(m_files.isValid());
    m_ctx = m_store.open();
    QVERIFY(m_ctx);
    m_shown.setContext(m_ctx.get());
    caseload::generate(*m_ctx, {.students = 24});
    m_ctx->create<ProgramSOP>(QStringLiteral("Course overload"),
                              QStringLiteral("Requests above 18 credits."));
    QVERIFY(m_ctx->save());
    QVERIFY(AcademicEvent::saveAll(caseload::academicDates()));
    // A student with a record of every kind the sheets edit, and two leaves.
    Student* chosen = nullptr;
    for (Student* s : m_ctx->fetchOrEmpty<Student>()) {
        if (!s->interactions().isEmpty() && !s->courseAttempts().isEmpty() &&
            !s->auditAdjustments().isEmpty() && !s->plannedTerms().isEmpty()) {
            chosen = s;
            break;
        }
    }
    QVERIFY(chosen);
    while (chosen->leavePeriods().size() < 2) {
        auto* leave = m_ctx->create<LeavePeriod>();
        leave->setRequestedDate(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
        leave->setStudent(chosen);
    }
    QVERIFY(m_ctx->save());
    m_student = chosen->id();
    QVERIFY(!m_student.isNull());
}

void TestSheetFocus::cleanup()
{
    m_window.reset();
    m_shown.reset();
}

void TestSheetFocus::focusComesBackToTheOpener_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Closing>("closing");
    const QList<Case> all = cases();
    for (int i = 0; i < all.size(); ++i) {
        for (const Closing closing : all.at(i).closings) {
            const char* way = closing == Closing::save        ? "Save"
                              : closing == Closing::cancel    ? "Cancel"
                              : closing == Closing::returnKey ? "Return"
                                                              : "Escape";
            QTest::newRow(qPrintable(all.at(i).name + u", " + QString::fromLatin1(way))) << i << closing;
        }
    }
}

void TestSheetFocus::focusComesBackToTheOpener()
{
    QFETCH(int, index);
    QFETCH(Closing, closing);
    const Case c = cases().at(index);

    QWidget* found = c.opener(*this);
    QVERIFY2(found, "the opener is not on the screen");
    const QPointer<QWidget> opener = found;
    const QByteArray className = opener->metaObject()->className();
    const QString name = opener->objectName();
    const QString text = describe(opener);
    QWidget* window = opener->window();

    const QPointer<QDialog> sheet = openFrom(opener, c.press);
    QVERIFY2(sheet, "no sheet opened");
    if (closing == Closing::save || closing == Closing::returnKey)
        QVERIFY2(defaultButton(sheet) && defaultButton(sheet)->isEnabled(),
                 "the sheet cannot be saved as it opens");
    close(sheet, closing);
    QTRY_VERIFY2(!sheet || !sheet->isVisible(), "the sheet stayed open");
    giveActivationBack(window);
    QVERIFY(!m_ctx->hasChanges());

    // The opener itself, or the control of its rebuilt page that took its place.
    const auto isOpener = [&](const QWidget* w) {
        if (!w)
            return false;
        if (opener)
            return w == opener;
        return w->metaObject()->className() == className && w->objectName() == name && describe(w) == text &&
               w->window() == window;
    };
    QTRY_VERIFY2(
        isOpener(QApplication::focusWidget()),
        qPrintable(u"the focus is on " + describe(QApplication::focusWidget()) + u", not on " + text));
    QVERIFY(!inSidebar(QApplication::focusWidget()));
    // And it stays there.
    QTest::qWait(20);
    QVERIFY2(isOpener(QApplication::focusWidget()), qPrintable(describe(QApplication::focusWidget())));
}

// The row that opened the sheet is deleted by it: the focus goes to what is now nearest on the
// same tab, never to the sidebar.
void TestSheetFocus::focusGoesToANeighbourOfADeletedRow()
{
    QWidget* tab = studentTab(StudentDetailSection::study);
    QVERIFY(tab);
    const Student* student = m_ctx->find<Student>(m_student);
    const QUuid leaveId = student->leavePeriods().constFirst()->id();
    QWidget* edit = named(tab, QStringLiteral("edit ") + uuidText(leaveId));
    QVERIFY2(edit, "no Edit button for the leave");
    const QPointer<QWidget> opener = edit;
    const qsizetype leaves = student->leavePeriods().size();

    const QPointer<QDialog> sheet = openFrom(opener);
    QVERIFY(sheet);
    QAbstractButton* remove = button(sheet, QStringLiteral("Delete"));
    QVERIFY(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<AlertBox*>(QApplication::activeModalWidget()));
    auto* box = qobject_cast<AlertBox*>(QApplication::activeModalWidget());
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == QMessageBox::DestructiveRole)
            confirm = b;
    }
    QVERIFY(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTRY_VERIFY(!sheet || !sheet->isVisible());
    giveActivationBack(tab->window());
    QCOMPARE(m_ctx->find<Student>(m_student)->leavePeriods().size(), leaves - 1);

    QTRY_VERIFY(!opener);
    QWidget* tabNow = screen(SidebarSection::students)->findChild<StudyLeaveTab*>();
    QTRY_VERIFY2(QApplication::focusWidget() && tabNow && tabNow->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(describe(QApplication::focusWidget())));
    QVERIFY(!inSidebar(QApplication::focusWidget()));
    // The neighbour: a button of the leaves that remain, or the one that adds a leave.
    QVERIFY2(qobject_cast<QAbstractButton*>(QApplication::focusWidget()),
             qPrintable(describe(QApplication::focusWidget())));
}

// Students, a student, Interactions: Add Interaction clicked, its sheet dismissed, then a click on
// another tab. The content that held the focus goes; the focus stays on the student's page, where
// Down changes neither the section nor the student.
void TestSheetFocus::aTabClickKeepsTheFocusOnTheStudentsPage()
{
    StudentDetailView* detail = studentDetail();
    QVERIFY(detail);
    QTest::mouseClick(detail->tabChip(StudentDetailSection::interactions), Qt::LeftButton);
    QCOMPARE(detail->section(), StudentDetailSection::interactions);
    QAbstractButton* add = button(detail->currentContent(), QStringLiteral("Add Interaction"));
    QVERIFY(add);
    QTest::mouseClick(add, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
    auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QTRY_COMPARE(QApplication::activeWindow(), sheet);
    close(sheet, Closing::escape);
    giveActivationBack(detail->window());
    QTRY_COMPARE(QApplication::focusWidget(), add);
    QTest::qWait(20); // the sheet's presenter has done its part

    QTest::mouseClick(detail->tabChip(StudentDetailSection::degree), Qt::LeftButton);
    QCOMPARE(detail->section(), StudentDetailSection::degree);
    QCoreApplication::processEvents();
    // On the tab clicked: where Qt passes on the focus of a page that goes depends on the order
    // of events (the sidebar, or the new page's first button).
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus == detail->tabChip(StudentDetailSection::degree), qPrintable(describe(focus)));
    QTest::keyClick(focus, Qt::Key_Down);
    QCOMPARE(m_navigation.section(), std::optional(SidebarSection::students));
    QCOMPARE(m_navigation.selectedStudentID(), std::optional(m_student));
    QVERIFY2(!inSidebar(QApplication::focusWidget()), qPrintable(describe(QApplication::focusWidget())));

    // A tab chosen from inside the content (the overview's link to the degree progress) keeps it
    // there too.
    detail->setSection(StudentDetailSection::overview);
    QAbstractButton* any = nullptr;
    for (QAbstractButton* b : detail->currentContent()->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus)) {
            any = b;
            break;
        }
    }
    QVERIFY(any);
    any->setFocus(Qt::TabFocusReason);
    detail->setSection(StudentDetailSection::degree);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), detail->tabChip(StudentDetailSection::degree));
}

void TestSheetFocus::arrowKeysOnAPageButtonKeepTheStudent_data()
{
    QTest::addColumn<QString>("opener");
    for (const char* text : {"Edit Student", "Log Interaction", "New Matter", "Capstone", "Bulk Actions"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

// Students, a student clicked in the list, then a button of the page clicked and its sheet
// dismissed: the focus is back on that button, not on the list, so the arrow keys there leave the
// student (and the one the next sheet edits) as it was.
void TestSheetFocus::arrowKeysOnAPageButtonKeepTheStudent()
{
    QFETCH(QString, opener);
    auto* students = qobject_cast<StudentsView*>(screen(SidebarSection::students));
    QVERIFY(students);
    QListView* list = students->list();
    QVERIFY(list->model()->rowCount() >= 3);
    QTRY_COMPARE(QApplication::activeWindow(), students->window());
    // A row in view with others after it.
    const QModelIndex row = list->indexAt(list->viewport()->rect().center());
    QVERIFY(row.isValid() && row.row() + 1 < list->model()->rowCount());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    const auto chosen = m_navigation.selectedStudentID();
    QVERIFY(chosen);
    QVERIFY2(QApplication::focusWidget() == list, qPrintable(describe(QApplication::focusWidget())));
    const auto shown = [&] {
        for (StudentDetailView* detail : students->findChildren<StudentDetailView*>()) {
            if (detail->isVisible() && detail->studentId() == *chosen)
                return true;
        }
        return false;
    };
    QTRY_VERIFY(shown());

    QAbstractButton* pressed = button(students, opener);
    QVERIFY2(pressed, "the button is not on the page");
    QTest::mouseClick(pressed, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
    auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QTRY_COMPARE(QApplication::activeWindow(), sheet);
    close(sheet, Closing::escape);
    giveActivationBack(students->window());
    QTRY_COMPARE(QApplication::focusWidget(), pressed);

    // An arrow key on a button moves the focus on as Tab does, never into the list or the sidebar.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(m_navigation.selectedStudentID(), chosen);
        QCOMPARE(m_navigation.section(), std::optional(SidebarSection::students));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus != list && !inSidebar(focus), qPrintable(describe(focus)));
    }
}

void TestSheetFocus::markReviewedKeepsTheFocusOnTheStudentsPage_data()
{
    QTest::addColumn<StudentDetailSection>("tab");
    QTest::newRow("Overview") << StudentDetailSection::overview;
    QTest::newRow("Study & leave") << StudentDetailSection::study;
    QTest::newRow("Degree progress") << StudentDetailSection::degree;
}

// "Mark reviewed" goes with the review note it was pressed on: the focus stays on the student's
// page, where Down changes neither the section nor the student.
void TestSheetFocus::markReviewedKeepsTheFocusOnTheStudentsPage()
{
    QFETCH(StudentDetailSection, tab);
    Student* student = m_ctx->find<Student>(m_student);
    student->setTimelineReviewReason(QStringLiteral("Jan 5, 2026: Planned term added"));
    QVERIFY(m_ctx->save());
    QWidget* page = studentTab(tab);
    QVERIFY(page);
    QTRY_COMPARE(QApplication::activeWindow(), page->window());
    QAbstractButton* reviewed = button(page, QStringLiteral("Mark reviewed"));
    QVERIFY(reviewed);

    QTest::mouseClick(reviewed, Qt::LeftButton);
    QVERIFY(!student->needsTimelineReview());
    QTRY_VERIFY(!button(page, QStringLiteral("Mark reviewed")));
    QTest::qWait(20);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus && page->isAncestorOf(focus), qPrintable(describe(focus)));
    QTest::keyClick(focus, Qt::Key_Down);
    QCOMPARE(m_navigation.section(), std::optional(SidebarSection::students));
    QCOMPARE(m_navigation.selectedStudentID(), std::optional(m_student));
    QVERIFY2(!inSidebar(QApplication::focusWidget()), qPrintable(describe(QApplication::focusWidget())));
}

namespace {

enum class Rebuild {
    clock,     // the Overview's minute: the contact verdict moved with the clock
    redraw,    // a redraw that changes nothing shown
    elsewhere, // another student's record saved (Quick Add)
};

// How the advisor reaches a control.
enum class Reach { click, tab, tabAndSpace };

QScrollArea* pageScroller(QWidget* tab)
{
    if (auto* scroll = qobject_cast<QScrollArea*>(tab))
        return scroll;
    return tab ? tab->findChild<QScrollArea*>() : nullptr;
}

bool inView(QScrollArea* scroll, const QWidget* control)
{
    return QRect(control->mapTo(scroll->viewport(), QPoint()), control->size())
        .intersects(scroll->viewport()->rect());
}

} // namespace

// Rebuilds the page of tab as rebuild says.
static void rebuildPage(ModelContext& context, QWidget* tab, Rebuild rebuild, const QUuid& student)
{
    switch (rebuild) {
    case Rebuild::clock:
        if (auto* overview = qobject_cast<StudentOverviewView*>(tab)) {
            overview->setClock([] { return QDateTime::currentDateTime().addYears(3); });
            break;
        }
        [[fallthrough]];
    case Rebuild::redraw:
        if (auto* overview = qobject_cast<StudentOverviewView*>(tab))
            overview->refresh();
        else if (auto* study = qobject_cast<StudyLeaveTab*>(tab))
            study->reload();
        break;
    case Rebuild::elsewhere: {
        // Saved from a window of its own, as Quick Add does, which then gives the activation back.
        QWidget quickAdd;
        quickAdd.resize(320, 200);
        quickAdd.show();
        quickAdd.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&quickAdd));
        const QList<Student*> students = context.fetchOrEmpty<Student>();
        for (Student* other : students) {
            if (other->id() != student) {
                auto* entry =
                    context.create<Interaction>(QDateTime::currentDateTime(), InteractionKind::call);
                entry->setStudent(other);
                QVERIFY(context.save());
                break;
            }
        }
        quickAdd.close();
        tab->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tab->window()));
        break;
    }
    }
    QTest::qWait(50);
}

void TestSheetFocus::aPageRebuiltFromElsewhereStaysWhereItWas_data()
{
    QTest::addColumn<StudentDetailSection>("tab");
    QTest::addColumn<QString>("control"); // by object name
    QTest::addColumn<Reach>("reach");
    QTest::addColumn<Rebuild>("rebuild");
    using Tab = StudentDetailSection;
    const QList<std::pair<const char*, Rebuild>> rebuilds{{"the minute's redraw", Rebuild::clock},
                                                          {"a save elsewhere", Rebuild::elsewhere}};
    for (const auto& [why, rebuild] : rebuilds) {
        QTest::addRow("Overview, the name clicked, %s", why)
            << Tab::overview << "overviewName" << Reach::click << rebuild;
        QTest::addRow("Overview, the metadata opened, %s", why)
            << Tab::overview << "metadataDisclosure" << Reach::tabAndSpace << rebuild;
        QTest::addRow("Overview, Mark reviewed, %s", why)
            << Tab::overview << "markReviewed" << Reach::tab << rebuild;
        QTest::addRow("Study & leave, Add term, %s", why)
            << Tab::study << "addTermButton" << Reach::tab << rebuild;
    }
}

// A page rebuilt by something the advisor did not do on it shows the part of it they scrolled
// to, and keeps the focus on the same control, out of view as it is.
void TestSheetFocus::aPageRebuiltFromElsewhereStaysWhereItWas()
{
    QFETCH(StudentDetailSection, tab);
    QFETCH(QString, control);
    QFETCH(Reach, reach);
    QFETCH(Rebuild, rebuild);
    Student* student = m_ctx->find<Student>(m_student);
    student->setTimelineReviewReason(QStringLiteral("Jan 5, 2026: Planned term added"));
    QVERIFY(m_ctx->save());
    QWidget* content = studentTab(tab);
    QScrollArea* scroll = pageScroller(content);
    QVERIFY(scroll);
    QTRY_COMPARE(QApplication::activeWindow(), scroll->window());
    auto* focused = scroll->widget()->findChild<QWidget*>(control);
    QVERIFY(focused && focused->isVisible());
    if (reach == Reach::click) {
        QTest::mouseClick(focused, Qt::LeftButton, {}, QPoint(4, focused->height() / 2));
    } else {
        focused->setFocus(Qt::TabFocusReason);
        if (reach == Reach::tabAndSpace)
            QTest::keyClick(focused, Qt::Key_Space);
    }
    // Opening the metadata rebuilds the page: the focus is on the control that took its place.
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == control);
    focused = QApplication::focusWidget();
    const QString shown = describe(focused);

    // Scrolled with the wheel till the control is out of view.
    QScrollBar* bar = scroll->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    if (inView(scroll, focused))
        bar->setValue(0);
    QVERIFY2(!inView(scroll, focused), qPrintable(shown));
    const int scrolled = bar->value();
    const QPointer<QWidget> before = scroll->widget();

    rebuildPage(*m_ctx, content, rebuild, m_student);
    QVERIFY(scroll->widget() != before.data()); // the page was built anew
    QCOMPARE(bar->value(), scrolled);
    QWidget* focus = QApplication::focusWidget();
    QCOMPARE(describe(focus), shown);
    QVERIFY(scroll->widget()->isAncestorOf(focus));
    QVERIFY(!inView(scroll, focus));
    QTest::qWait(50);
    QCOMPARE(bar->value(), scrolled);

    // Scrolled back to the top, the page holds no room kept for the place it showed.
    bar->setValue(0);
    QCOMPARE(scroll->widget()->minimumHeight(), 0);
}

void TestSheetFocus::aSelectedTextOutlivesARedraw_data()
{
    QTest::addColumn<Rebuild>("rebuild");
    QTest::newRow("a redraw that changes nothing") << Rebuild::redraw;
    QTest::newRow("a save elsewhere") << Rebuild::elsewhere;
}

// Text the advisor selected on the Overview stays selected through a redraw that changes nothing
// shown, so Ctrl+C copies it.
void TestSheetFocus::aSelectedTextOutlivesARedraw()
{
    QFETCH(Rebuild, rebuild);
    QWidget* content = studentTab(StudentDetailSection::overview);
    QScrollArea* scroll = pageScroller(content);
    QVERIFY(scroll);
    QTRY_COMPARE(QApplication::activeWindow(), scroll->window());
    auto* name = scroll->widget()->findChild<QLabel*>(QStringLiteral("overviewName"));
    QVERIFY(name);
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(4, name->height() / 2));
    QTRY_COMPARE(QApplication::focusWidget(), name);
    name->setSelection(1, 4);
    const QString selected = name->selectedText();
    QCOMPARE(selected.size(), 4);
    const QPointer<QWidget> before = scroll->widget();

    rebuildPage(*m_ctx, content, rebuild, m_student);
    auto* label = qobject_cast<QLabel*>(QApplication::focusWidget());
    QVERIFY(scroll->widget() != before.data()); // the page was built anew
    QVERIFY(label && label->objectName() == QStringLiteral("overviewName"));
    QCOMPARE(label->selectedText(), selected);
    QApplication::clipboard()->clear();
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), selected);
}

namespace {

// The partner card that holds widget; null when none does.
const PartnerCard* cardOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* card = qobject_cast<const PartnerCard*>(w))
            return card;
    }
    return nullptr;
}

bool showsText(const QWidget* root, const QString& text)
{
    const auto labels = root->findChildren<QLabel*>();
    return std::any_of(labels.cbegin(), labels.cend(),
                       [&text](const QLabel* label) { return label->text().contains(text); });
}

} // namespace

void TestSheetFocus::focusStaysWithThePartnerItWasOn_data()
{
    QTest::addColumn<QString>("opener"); // by object name, on the first card
    QTest::addColumn<QString>("typed");  // into the Name field
    QTest::newRow("Add contact, then Add") << "partnerAddContact"
                                           << "Esi Santos";
    QTest::newRow("PI / project lead slot, then Add") << "missingAdd"
                                                      << "Ama Mensah";
    QTest::newRow("a contact's Edit, then Save") << "contactEdit"
                                                 << " Jr.";
}

// Partners, with more cards than the window shows (built as they come into view): a sheet opened
// from the first card and saved gives the focus back to that partner's control, where the page
// was, and Space there opens the sheet for the same partner again.
void TestSheetFocus::focusStaysWithThePartnerItWasOn()
{
    QFETCH(QString, opener);
    QFETCH(QString, typed);
    // Named to come first; the first two with a contact, the others without.
    QList<Partner*> added;
    for (int i = 1; i <= 6; ++i)
        added << m_ctx->create<Partner>(QStringLiteral("Aalto Research %1").arg(i));
    auto* contact = m_ctx->create<PartnerContact>(QStringLiteral("Lena Aalto"), PartnerContactType::other);
    contact->setPartner(added.first());
    m_ctx->create<PartnerContact>(QStringLiteral("Esi Santos"), PartnerContactType::other)
        ->setPartner(added.at(1));
    QVERIFY(m_ctx->save());
    const auto removeAdded = removedAtEnd({added.cbegin(), added.cend()});

    auto* partners = partnersView();
    QVERIFY(partners);
    QTRY_COMPARE(QApplication::activeWindow(), partners->window());
    QVERIFY(partners->cards().size() < *m_ctx->fetchCount<Partner>()); // not every card is built
    const PartnerCard* first = partners->card(added.first()->id());
    QVERIFY(first);
    QScrollArea* scroll = scrollerOf(first);
    QVERIFY(scroll);
    const int scrolled = scroll->verticalScrollBar()->value();
    auto* pressed = first->findChild<QAbstractButton*>(opener);
    QVERIFY2(pressed && pressed->isVisible(), qPrintable(opener));
    const QString shown = describe(pressed);

    QDialog* sheet = openFrom(pressed);
    QVERIFY(sheet);
    QLineEdit* name = field(sheet, QStringLiteral("Name"));
    QVERIFY(name);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, typed);
    close(sheet, Closing::save);
    giveActivationBack(partners->window());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(!m_ctx->hasChanges());
    QTRY_VERIFY(!added.first()->contacts().isEmpty() &&
                (opener == QLatin1String("contactEdit") ? contact->name().endsWith(typed)
                                                        : added.first()->contacts().size() == 2));

    const auto onThePartner = [&] {
        const QWidget* focus = QApplication::focusWidget();
        const PartnerCard* card = cardOf(focus);
        return card && card->partnerId() == added.first()->id();
    };
    QTRY_VERIFY2(onThePartner(), qPrintable(describe(QApplication::focusWidget())));
    QTest::qWait(20); // the sheet's presenter has done its part
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(onThePartner(), qPrintable(describe(focus)));
    if (opener != QLatin1String("missingAdd")) // the slot goes with the contact added in it
        QCOMPARE(describe(focus), shown);
    else // a control of the contact added in the slot, and not the one that deletes it
        QCOMPARE(focus->accessibleName(), QStringLiteral("Edit ") + typed);
    QCOMPARE(scroll->verticalScrollBar()->value(), scrolled);

    // The next key acts on the same partner.
    QDialog* next = openFrom(focus); // Space on the control that has the focus
    QVERIFY(next);
    if (opener == QLatin1String("contactEdit"))
        QCOMPARE(field(next, QStringLiteral("Name"))->text(), contact->name());
    else
        QVERIFY2(showsText(next, added.first()->name()), "the sheet is for another partner");
    dismiss(next, partners->window());
}

// Degree progress: a course attempt's term changed so that its row moves below the next one. The
// focus comes back to that course's Edit, not to the one now where it stood, and the page moves
// only as far as that Edit needs to show.
void TestSheetFocus::anEditThatReordersTheListKeepsTheFocusOnItsRow()
{
    auto* student = m_ctx->create<Student>();
    student->setFirstName(QStringLiteral("Ines"));
    student->setLastName(QStringLiteral("Varga"));
    for (const QString& code : {QStringLiteral("VORN 5101"), QStringLiteral("VORN 5102")}) {
        auto* attempt = m_ctx->create<CourseAttempt>(code, QString(), QStringLiteral("Fall 2025"), Decimal(3),
                                                     CourseAttemptStatus::completed);
        attempt->setStudent(student);
    }
    QVERIFY(m_ctx->save());
    const QUuid chosen = m_student;
    m_student = student->id();
    const auto restore = qScopeGuard([&] { m_student = chosen; });

    QWidget* tab = studentTab(StudentDetailSection::degree);
    QVERIFY(tab);
    QTRY_COMPARE(QApplication::activeWindow(), tab->window());
    QWidget* edit = button(tab, QStringLiteral("Edit VORN 5101, Fall 2025"));
    QVERIFY(edit);
    QDialog* sheet = openFrom(edit);
    QVERIFY(sheet);
    QScrollArea* scroll = scrollerOf(tab->findChild<QWidget*>(QStringLiteral("courseHistorySection")));
    QVERIFY(scroll);
    const int scrolled = scroll->verticalScrollBar()->value();
    QLineEdit* term = field(sheet, QStringLiteral("Term (e.g. Fall 2026)"));
    QVERIFY(term);
    term->setFocus();
    term->selectAll();
    QTest::keyClicks(term, QStringLiteral("Summer 2026"));
    close(sheet, Closing::save);
    giveActivationBack(tab->window());

    const QString moved = QStringLiteral("Edit VORN 5101, Summer 2026");
    QTRY_VERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->accessibleName() == moved,
                 qPrintable(describe(QApplication::focusWidget())));
    QTest::qWait(20);
    QWidget* focus = QApplication::focusWidget();
    QCOMPARE(focus->accessibleName(), moved);
    // Above the other course's Edit before, below it now.
    QWidget* other = button(tab, QStringLiteral("Edit VORN 5102, Fall 2025"));
    QVERIFY(other);
    QVERIFY(focus->mapTo(tab, QPoint()).y() > other->mapTo(tab, QPoint()).y());
    // In view, and the page where it was unless the Edit would not have shown whole there.
    const QRect now(focus->mapTo(scroll->viewport(), QPoint()), focus->size());
    QVERIFY(scroll->viewport()->rect().contains(now));
    const int value = scroll->verticalScrollBar()->value();
    if (scroll->viewport()->rect().contains(now.translated(0, value - scrolled)))
        QCOMPARE(value, scrolled);

    QDialog* next = openFrom(focus); // Space on the control that has the focus
    QVERIFY(next);
    QCOMPARE(field(next, QStringLiteral("Course code"))->text(), QStringLiteral("VORN 5101"));
    dismiss(next, tab->window());
}

// A partner's contact deleted through its confirmation: the focus stays with that partner on the
// page, where Down does not change the section.
void TestSheetFocus::aDeletedContactLeavesTheFocusOnItsPartner()
{
    auto* partner = m_ctx->create<Partner>(QStringLiteral("Aalto Research"));
    auto* contact = m_ctx->create<PartnerContact>(QStringLiteral("Esi Santos"), PartnerContactType::other);
    contact->setPartner(partner);
    QVERIFY(m_ctx->save());
    const auto removeAdded = removedAtEnd({partner});

    auto* partners = partnersView();
    QVERIFY(partners);
    QTRY_COMPARE(QApplication::activeWindow(), partners->window());
    QWidget* trash = partners->card(partner->id())->deleteButtonFor(contact->id());
    QVERIFY(trash);
    trash->setFocus(Qt::TabFocusReason);
    QTest::keyClick(trash, Qt::Key_Space);
    QTRY_VERIFY(qobject_cast<AlertBox*>(QApplication::activeModalWidget()));
    auto* box = qobject_cast<AlertBox*>(QApplication::activeModalWidget());
    QTRY_COMPARE(QApplication::activeWindow(), box);
    QTest::mouseClick(confirmationAction(box), Qt::LeftButton);
    giveActivationBack(partners->window());
    QTRY_VERIFY(partner->contacts().isEmpty());

    QTRY_VERIFY2(cardOf(QApplication::focusWidget()) &&
                     cardOf(QApplication::focusWidget())->partnerId() == partner->id(),
                 qPrintable(describe(QApplication::focusWidget())));
    QTest::qWait(20);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus && !inSidebar(focus) && partners->isAncestorOf(focus), qPrintable(describe(focus)));
    QTest::keyClick(focus, Qt::Key_Down);
    QCOMPARE(m_navigation.section(), std::optional(SidebarSection::partners));
}

// Dashboard: a student listed under "Needs contact" and under "Timing needs review" at once. A
// contact logged from the first box takes the student's row out of it: the focus goes to the row
// of that box now where it stood, with the page where it was, and not to the same student's "Mark
// reviewed" in the other box, where Space would clear the review note.
void TestSheetFocus::aRowThatLeavesOneBoxKeepsTheFocusInThatBox()
{
    QList<Student*> late;
    for (int i = 0; i < 3; ++i) {
        auto* s = m_ctx->create<Student>();
        s->setFirstName(QStringLiteral("Overdue%1").arg(i));
        s->setLastName(QStringLiteral("Quist"));
        s->setStudentStatus(QStringLiteral("Enrolled"));
        s->setLocation(QStringLiteral("Marrisford"));
        // Longer overdue than any other student: the first rows of the box.
        s->setMsCreated(QDateTime::currentDateTime().addYears(-20).addDays(i));
        late << s;
    }
    const QString note = QStringLiteral("Dec 1, 2026: Planned terms changed.");
    late.first()->setTimelineReviewReason(note);
    QVERIFY(m_ctx->save());
    const auto removeAdded = removedAtEnd({late.cbegin(), late.cend()});

    auto* dashboard = screen(SidebarSection::dashboard)->findChild<DashboardView*>();
    QVERIFY(dashboard);
    QTRY_COMPARE(QApplication::activeWindow(), dashboard->window());
    BriefingBox* contacts = dashboard->contactsBox();
    const QString logFirst = QStringLiteral("Log contact with Overdue0 Quist");
    QAbstractButton* log = button(contacts, logFirst);
    QVERIFY(log);
    QVERIFY(button(dashboard->timingBox(), QStringLiteral("Mark Overdue0 Quist reviewed")));
    QScrollArea* scroll = scrollerOf(contacts);
    QVERIFY(scroll);
    const int scrolled = scroll->verticalScrollBar()->value();
    const QPoint stood = log->mapTo(log->window(), QPoint());

    QDialog* sheet = openFrom(log);
    QVERIFY(sheet);
    QVERIFY(fillInContact(sheet));
    close(sheet, Closing::save);
    giveActivationBack(dashboard->window());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(!button(contacts, logFirst));

    const auto onNextRow = [&] {
        const QWidget* focus = QApplication::focusWidget();
        return focus && contacts->isAncestorOf(focus) && focus->objectName() == QLatin1String("logContact");
    };
    QTRY_VERIFY2(onNextRow(), qPrintable(describe(QApplication::focusWidget())));
    QTest::qWait(20);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(onNextRow(), qPrintable(describe(focus)));
    QCOMPARE(focus->mapTo(focus->window(), QPoint()), stood);
    QCOMPARE(scroll->verticalScrollBar()->value(), scrolled);
    QCOMPARE(late.first()->timelineReviewReason(), note);
}

// Partners, with more cards than the window shows: a partner renamed so that its card sorts below
// the cards built so far keeps the focus on its own card, built again and scrolled to, and Space
// there opens that partner's sheet, not the one of the partner now where it stood.
void TestSheetFocus::aPartnerRenamedPastTheBuiltCardsKeepsTheFocus()
{
    QList<Partner*> added;
    for (int i = 1; i <= 12; ++i)
        added << m_ctx->create<Partner>(QStringLiteral("Aalto Research %1").arg(i, 2, 10, QLatin1Char('0')));
    QVERIFY(m_ctx->save());
    const auto removeAdded = removedAtEnd({added.cbegin(), added.cend()});
    const QString renamed = QStringLiteral("Zzyzx Research");
    Partner* partner = added.at(1);

    auto* partners = partnersView();
    QVERIFY(partners);
    QTRY_COMPARE(QApplication::activeWindow(), partners->window());
    const PartnerCard* card = partners->card(partner->id());
    QVERIFY(card);
    QScrollArea* scroll = scrollerOf(card);
    QVERIFY(scroll);
    QDialog* sheet = openFrom(named(const_cast<PartnerCard*>(card), QStringLiteral("partnerEdit")));
    QVERIFY(sheet);
    QLineEdit* name = field(sheet, QStringLiteral("Name"));
    QVERIFY(name);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, renamed);
    close(sheet, Closing::save);
    giveActivationBack(partners->window());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(partner->name(), renamed);

    const auto onThePartner = [&] {
        const PartnerCard* holder = cardOf(QApplication::focusWidget());
        return holder && holder->partnerId() == partner->id();
    };
    const auto where = [this]() -> QString {
        const PartnerCard* holder = cardOf(QApplication::focusWidget());
        const Partner* on = holder ? m_ctx->find<Partner>(holder->partnerId()) : nullptr;
        return describe(QApplication::focusWidget()) + QStringLiteral(" of ") +
               (on ? on->name() : QStringLiteral("no partner"));
    };
    QTRY_VERIFY2(onThePartner(), qPrintable(where()));
    QTest::qWait(20);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(onThePartner(), qPrintable(describe(focus)));
    QCOMPARE(focus->objectName(), QStringLiteral("partnerEdit"));
    const QRect shown(focus->mapTo(scroll->viewport(), QPoint()), focus->size());
    QVERIFY(scroll->viewport()->rect().contains(shown));

    QDialog* next = openFrom(focus); // Space on the control that has the focus
    QVERIFY(next);
    QCOMPARE(field(next, QStringLiteral("Name"))->text(), renamed);
    dismiss(next, partners->window());
}

// Practica Planning, with more cards in a column than the window shows: a card whose new student
// sorts it last in its column keeps the focus on its own actions button, built again and scrolled
// to, not on the button of the card now where it stood.
void TestSheetFocus::aBoardCardSortedPastTheBuiltCardsKeepsTheFocus()
{
    const AcademicTerm term = PlanningBoard::visibleTerms(QDate::currentDate(), 0).first();
    QList<Record*> added;
    for (int i = 1; i <= 30; ++i) {
        auto* s = m_ctx->create<Student>();
        s->setFirstName(QStringLiteral("Filler%1").arg(i, 2, 10, QLatin1Char('0')));
        s->setLastName(QStringLiteral("Quist"));
        auto* card = m_ctx->create<PracticumPlacement>(PracticumKind::capstone, term.title());
        card->setStudent(s);
        added << card << s;
    }
    auto* last = m_ctx->create<Student>();
    last->setFirstName(QStringLiteral("Zzyzx"));
    last->setLastName(QStringLiteral("Zzyzx"));
    // No student yet: first in its column.
    auto* moving = m_ctx->create<PracticumPlacement>(PracticumKind::capstone, term.title());
    added << moving << last;
    QVERIFY(m_ctx->save());
    const auto removeAdded = removedAtEnd(added);

    auto* board = qobject_cast<PracticaPlanningView*>(screen(SidebarSection::practicaPlanning));
    if (!board)
        board = screen(SidebarSection::practicaPlanning)->findChild<PracticaPlanningView*>();
    QVERIFY(board);
    QTRY_COMPARE(QApplication::activeWindow(), board->window());
    PracticumCardView* card = board->cardView(moving->id());
    QVERIFY(card);
    QWidget* actions = named(card, QStringLiteral("cardActions"));
    QVERIFY(actions);
    auto* scroll = board->findChild<QScrollArea*>(QStringLiteral("boardScroll"));
    QVERIFY(scroll);
    QDialog* sheet = openFrom(actions, [](TestSheetFocus&, QWidget* opener) {
        for (QWidget* w = opener; w; w = w->parentWidget()) {
            if (auto* view = qobject_cast<PracticumCardView*>(w)) {
                emit view->editRequested();
                return;
            }
        }
    });
    QVERIFY(sheet);
    auto* editor = qobject_cast<PracticumEditorView*>(sheet);
    QVERIFY(editor);
    const int chosen = editor->studentBox()->findText(QStringLiteral("Zzyzx"), Qt::MatchContains);
    QVERIFY(chosen >= 0);
    editor->studentBox()->setCurrentIndex(chosen);
    emit editor->studentBox()->activated(chosen);
    QVERIFY2(editor->saveButton()->isEnabled(), qPrintable(editor->errorText()));
    close(sheet, Closing::save);
    giveActivationBack(board->window());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(moving->student(), last);
    // Below every card that was built before it.
    const QList<QUuid> keys = board->cardList(board->column(term))->keys();
    for (const Record* record : std::as_const(added)) {
        if (dynamic_cast<const PracticumPlacement*>(record) && record != moving)
            QVERIFY(keys.indexOf(record->id()) < keys.indexOf(moving->id()));
    }

    const auto onTheCard = [&] {
        for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (auto* view = qobject_cast<const PracticumCardView*>(w))
                return view->cardId() == moving->id();
        }
        return false;
    };
    QTRY_VERIFY2(onTheCard(), qPrintable(describe(QApplication::focusWidget())));
    QTest::qWait(20);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(onTheCard(), qPrintable(describe(focus)));
    QCOMPARE(focus->objectName(), QStringLiteral("cardActions"));
    const QRect shown(focus->mapTo(scroll->viewport(), QPoint()), focus->size());
    QVERIFY2(scroll->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5 at %6 of %7")
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(scroll->viewport()->height())
                            .arg(scroll->verticalScrollBar()->value())
                            .arg(scroll->verticalScrollBar()->maximum())));
}

void TestSheetFocus::aListLeftEmptyKeepsTheFocus_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alsoUnderReview");
    for (const QSize size : {QSize(1042, 619), QSize(1600, 900)}) {
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(at + u", with a task due")) << size << false;
        QTest::newRow(qPrintable(at + u", also under timing review")) << size << true;
    }
}

// Dashboard, filtered to one student who is the only one to contact, with a task overdue and, in
// one row, a timing note to review: the contact logged from the last row of "Needs contact" leaves
// the focus with that box, which says that nobody is left to contact, with the page where it was.
// Not on the task's circle, nor on "Mark reviewed", where the next Space would mark the task done
// or clear the note.
void TestSheetFocus::aListLeftEmptyKeepsTheFocus()
{
    QFETCH(QSize, size);
    QFETCH(bool, alsoUnderReview);
    auto* student = m_ctx->create<Student>();
    student->setFirstName(QStringLiteral("Lastone"));
    student->setLastName(QStringLiteral("Quist"));
    student->setStudentStatus(QStringLiteral("Enrolled"));
    student->setLocation(QStringLiteral("Marrisford"));
    student->setMsCreated(QDateTime::currentDateTime().addYears(-20));
    const QString note = QStringLiteral("Dec 1, 2026: Planned terms changed.");
    if (alsoUnderReview)
        student->setTimelineReviewReason(note);
    auto* matter = m_ctx->create<AdvisingMatter>(QStringLiteral("Petition"), MatterCategory::other);
    matter->setStudent(student);
    auto* task = m_ctx->create<AdvisingTask>(QStringLiteral("Send the petition form"),
                                             QDateTime::currentDateTime().addDays(-3), QString());
    task->setMatter(matter);
    QVERIFY(m_ctx->save());
    const auto removeAdded = removedAtEnd({matter, student});

    content().resize(size);
    auto* dashboard = screen(SidebarSection::dashboard)->findChild<DashboardView*>();
    QVERIFY(dashboard);
    StudentDirectory only;
    only.search = QStringLiteral("Lastone");
    dashboard->setFilters(only);
    QTRY_COMPARE(QApplication::activeWindow(), dashboard->window());
    BriefingBox* contacts = dashboard->contactsBox();
    QCOMPARE(contacts->count(), 1);
    QAbstractButton* log = button(contacts, QStringLiteral("Log contact with Lastone Quist"));
    QVERIFY(log);
    QVERIFY(named(dashboard->tasksBox(), QStringLiteral("markTaskDone")));
    QCOMPARE(bool(button(dashboard->timingBox(), QStringLiteral("Mark Lastone Quist reviewed"))),
             alsoUnderReview);
    QScrollArea* scroll = scrollerOf(contacts);
    QVERIFY(scroll);
    const int scrolled = scroll->verticalScrollBar()->value();

    QDialog* sheet = openFrom(log);
    QVERIFY(sheet);
    QVERIFY(fillInContact(sheet));
    close(sheet, Closing::save);
    giveActivationBack(dashboard->window());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(contacts->count(), 0);

    QTRY_COMPARE(QApplication::focusWidget(), contacts);
    QTest::qWait(20); // the sheet's presenter has done its part
    QVERIFY2(QApplication::focusWidget() == contacts, qPrintable(describe(QApplication::focusWidget())));
    QVERIFY(contacts->accessibleName().endsWith(u", 0"));
    QCOMPARE(scroll->verticalScrollBar()->value(), scrolled);

    // The next key changes nothing.
    QTest::keyClick(contacts, Qt::Key_Space);
    QCoreApplication::processEvents();
    QCOMPARE(task->status(), TaskStatus::toDo);
    QCOMPARE(student->timelineReviewReason(), alsoUnderReview ? note : QString());
    QVERIFY(!QApplication::activeModalWidget());
    dashboard->setFilters(StudentDirectory{});
}

void TestSheetFocus::aContactWhoseTypeChangesKeepsTheFocus_data()
{
    QTest::addColumn<PartnerContactType>("from");
    QTest::addColumn<PartnerContactType>("to");
    QTest::addColumn<bool>("another"); // another contact of the type it leaves
    using enum PartnerContactType;
    QTest::newRow("Junior to PI, beside another Junior") << junior << principalInvestigator << true;
    QTest::newRow("Junior to PI, the only Junior") << junior << principalInvestigator << false;
    QTest::newRow("Finance to Other") << finance << other << false;
    QTest::newRow("Other to Finance, beside another Other") << other << finance << true;
}

// Partners: a contact's type changed in its sheet moves its row to the contacts of its new type.
// The focus comes back to that contact's own Edit there, in view, and Space opens its sheet; not
// another contact's, nor the slot left where it was.
void TestSheetFocus::aContactWhoseTypeChangesKeepsTheFocus()
{
    QFETCH(PartnerContactType, from);
    QFETCH(PartnerContactType, to);
    QFETCH(bool, another);
    auto* partner = m_ctx->create<Partner>(QStringLiteral("Aalto Research"));
    auto* contact = m_ctx->create<PartnerContact>(QStringLiteral("Esi Santos"), from);
    contact->setPartner(partner);
    if (another)
        m_ctx->create<PartnerContact>(QStringLiteral("Kofi Boateng"), from)->setPartner(partner);
    QVERIFY(m_ctx->save());
    const auto removeAdded = removedAtEnd({partner});

    auto* partners = partnersView();
    QVERIFY(partners);
    QTRY_COMPARE(QApplication::activeWindow(), partners->window());
    QWidget* edit = partners->card(partner->id())->editButtonFor(contact->id());
    QVERIFY(edit);
    QScrollArea* scroll = scrollerOf(edit);
    QVERIFY(scroll);
    QDialog* sheet = openFrom(edit);
    QVERIFY(sheet);
    QComboBox* type = nullptr;
    for (QComboBox* box : sheet->findChildren<QComboBox*>()) {
        if (box->accessibleName() == QLatin1String("Contact type"))
            type = box;
    }
    QVERIFY(type);
    const int chosen = type->findText(title(to));
    QVERIFY(chosen >= 0);
    type->setCurrentIndex(chosen);
    emit type->activated(chosen);
    close(sheet, Closing::save);
    giveActivationBack(partners->window());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(contact->contactType(), to);

    const auto ownEdit = [&] {
        const PartnerCard* card = partners->card(partner->id());
        return card ? card->editButtonFor(contact->id()) : nullptr;
    };
    QTRY_VERIFY2(ownEdit() && QApplication::focusWidget() == ownEdit(),
                 qPrintable(describe(QApplication::focusWidget())));
    QTest::qWait(20);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus == ownEdit(), qPrintable(describe(focus)));
    const QRect shown(focus->mapTo(scroll->viewport(), QPoint()), focus->size());
    QVERIFY(scroll->viewport()->rect().contains(shown));

    QDialog* next = openFrom(focus); // Space on the control that has the focus
    QVERIFY(next);
    QCOMPARE(field(next, QStringLiteral("Name"))->text(), contact->name());
    dismiss(next, partners->window());
}

// A task's circle pressed with the page scrolled (clicked on the dashboard, Space on the Tracker):
// on the dashboard the task leaves its box and the next row's circle, now where it stood, takes
// the focus; on the Tracker the task stays, done, with the focus on its circle. Neither page moves.
void TestSheetFocus::aTaskMarkedDoneLeavesThePageWhereItWas()
{
    auto* student = m_ctx->create<Student>();
    student->setFirstName(QStringLiteral("Amir"));
    student->setLastName(QStringLiteral("Haddad"));
    student->setStudentStatus(QStringLiteral("Enrolled"));
    auto* matter = m_ctx->create<AdvisingMatter>(QStringLiteral("Petition"), MatterCategory::other);
    matter->setStudent(student);
    matter->setOpenedDate(QDateTime::currentDateTime().addYears(-30)); // the Tracker's first card
    QList<AdvisingTask*> tasks;
    for (int i = 0; i < 3; ++i) {
        // Longer overdue than any other task: the first rows of the box.
        auto* task =
            m_ctx->create<AdvisingTask>(QStringLiteral("Send the petition form %1").arg(i),
                                        QDateTime::currentDateTime().addYears(-20).addDays(i), QString());
        task->setMatter(matter);
        tasks << task;
    }
    QVERIFY(m_ctx->save());
    const auto removeAdded = removedAtEnd({matter, student});

    // Dashboard.
    auto* dashboard = screen(SidebarSection::dashboard)->findChild<DashboardView*>();
    QVERIFY(dashboard);
    QTRY_COMPARE(QApplication::activeWindow(), dashboard->window());
    QScrollArea* scroll = scrollerOf(dashboard->tasksBox());
    QVERIFY(scroll);
    QAbstractButton* circle = named(dashboard->tasksBox(), QStringLiteral("markTaskDone"));
    QVERIFY(circle);
    QCOMPARE(circle->accessibleName().contains(tasks.first()->nextAction()), true);
    // Scrolled so that the box's first row stands low in the window.
    const int top = circle->mapTo(scroll->widget(), QPoint()).y();
    scroll->verticalScrollBar()->setValue(std::max(0, top - scroll->viewport()->height() / 2));
    const int scrolled = scroll->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    const QPoint stood = circle->mapTo(dashboard->window(), QPoint());
    QTest::mouseClick(circle, Qt::LeftButton);
    QTRY_COMPARE(tasks.first()->status(), TaskStatus::done);
    const auto onNextCircle = [&] {
        const QWidget* focus = QApplication::focusWidget();
        return focus && dashboard->tasksBox()->isAncestorOf(focus) &&
               focus->accessibleName().contains(tasks.at(1)->nextAction());
    };
    QTRY_VERIFY2(onNextCircle(), qPrintable(describe(QApplication::focusWidget())));
    QTest::qWait(20);
    QVERIFY2(onNextCircle(), qPrintable(describe(QApplication::focusWidget())));
    QCOMPARE(QApplication::focusWidget()->mapTo(dashboard->window(), QPoint()), stood);
    QCOMPARE(scroll->verticalScrollBar()->value(), scrolled);

    // Tracker.
    auto* tracker = screen(SidebarSection::tracker)->findChild<TrackerView*>();
    QVERIFY(tracker);
    MatterCard* card = tracker->card(matter->id());
    QVERIFY(card);
    QScrollArea* list = scrollerOf(card);
    QVERIFY(list);
    // Scrolled so that the card's top stands above the window, its tasks in it.
    const int cardTop = card->mapTo(list->widget(), QPoint()).y();
    list->verticalScrollBar()->setValue(cardTop + 40);
    QCoreApplication::processEvents();
    card = tracker->card(matter->id());
    const int listScrolled = list->verticalScrollBar()->value();
    QVERIFY(listScrolled > 0);
    QToolButton* complete = nullptr;
    for (MatterTaskRow* row : card->taskRows()) {
        if (row->taskID() == tasks.at(2)->id())
            complete = row->completionButton();
    }
    QVERIFY(complete);
    const QString name = complete->objectName();
    // By keyboard: the focus that the card parks while it rebuilds is followed as any other.
    complete->setFocus(Qt::TabFocusReason);
    QCOMPARE(list->verticalScrollBar()->value(), listScrolled);
    QTest::keyClick(complete, Qt::Key_Space);
    QTRY_COMPARE(tasks.at(2)->status(), TaskStatus::done);
    const auto onItsCircle = [&] {
        const QWidget* focus = QApplication::focusWidget();
        return focus && focus->objectName() == name;
    };
    QTRY_VERIFY2(onItsCircle(), qPrintable(describe(QApplication::focusWidget())));
    QTest::qWait(20);
    QVERIFY2(onItsCircle(), qPrintable(describe(QApplication::focusWidget())));
    QCOMPARE(list->verticalScrollBar()->value(), listScrolled);
}

QTEST_MAIN(TestSheetFocus)
#include "tst_sheetfocus.moc"
