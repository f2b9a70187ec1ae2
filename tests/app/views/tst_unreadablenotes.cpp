// Each editor of stored fields notes a field whose stored value could not be read, stores it once
// the advisor sets it there (the value shown included), and keeps it as stored while only another
// field is edited.

// The catalog course sheet's header reads its confirmation box's type inline.
#include <QMessageBox>

#include "TamperedStore.h"
#include "audit/views/AuditAdjustmentEditorView.h"
#include "catalog/views/CatalogCourseEditor.h"
#include "matters/views/TaskEditorView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "partners/views/PartnerContactEditorView.h"
#include "partners/views/PartnerEditorView.h"
#include "placements/PracticumDraft.h"
#include "placements/views/PlacementPlanEditorView.h"
#include "placements/views/PracticumEditorView.h"
#include "placements/views/SegmentedPicker.h"
#include "students/views/LeavePeriodEditorView.h"
#include "students/views/PlannedTermEditorView.h"
#include "ui/GrowingTextEdit.h"
#include "ui/SheetFooter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// An open sheet: the record it edits and the field whose stored value could not be read.
struct Opened {
    std::unique_ptr<QDialog> sheet;
    const Record* record = nullptr;
    QWidget* field = nullptr;
};

// One editor: what it edits (added to the store, then tampered with) and how it opens.
struct Sheet {
    std::function<void(ModelContext&)> add;
    // Makes one field unreadable: a title of no case, or text that is not UTF-8
    // ("Lov\x80ace", shown as "Lov\uFFFDace").
    const char* tamper;
    // Reads the tampered field back.
    const char* stored;
    QByteArray field;
    std::function<Opened(ModelContext&)> open;
};

Student* ada(ModelContext& context)
{
    return context.fetchOrEmpty<Student>().value(0);
}

template<typename R> R* first(ModelContext& context)
{
    return context.fetchOrEmpty<R>().value(0);
}

const QMap<QString, Sheet>& sheets()
{
    static const QMap<QString, Sheet> all{
        {QStringLiteral("task"),
         {[](ModelContext& c) {
              auto* task = c.create<AdvisingTask>(QStringLiteral("Call the registrar"), std::nullopt,
                                                  QStringLiteral("Advisor"));
              task->setMatter(first<AdvisingMatter>(c));
          },
          "UPDATE AdvisingTask SET status = 'Garbage'", "SELECT status FROM AdvisingTask", "status",
          [](ModelContext& c) {
              AdvisingTask* task = first<AdvisingTask>(c);
              auto* sheet = new TaskEditorView(&c, *first<AdvisingMatter>(c), task);
              return Opened{std::unique_ptr<QDialog>(sheet), task, sheet->statusPicker()};
          }}},
        {QStringLiteral("partner"),
         {[](ModelContext& c) { c.create<Partner>(QStringLiteral("Clinic")); },
          "UPDATE Partner SET sector = CAST(X'4C6F7680616365' AS TEXT)", "SELECT sector FROM Partner",
          "sector",
          [](ModelContext& c) {
              Partner* partner = first<Partner>(c);
              auto* sheet = new PartnerEditorView(c, partner->id());
              return Opened{std::unique_ptr<QDialog>(sheet), partner,
                            sheet->textField(QStringLiteral("Sector"))};
          }}},
        {QStringLiteral("partner contact"),
         {[](ModelContext& c) {
              auto* partner = c.create<Partner>(QStringLiteral("Clinic"));
              partner->setContacts(
                  {c.create<PartnerContact>(QStringLiteral("Kim"), PartnerContactType::finance)});
          },
          "UPDATE PartnerContact SET contactType = 'Garbage'", "SELECT contactType FROM PartnerContact",
          "contactType",
          [](ModelContext& c) {
              PartnerContact* contact = first<PartnerContact>(c);
              auto* sheet = new PartnerContactEditorView(c, first<Partner>(c)->id(), contact->id(),
                                                         PartnerContactType::finance);
              return Opened{std::unique_ptr<QDialog>(sheet), contact, sheet->typePicker()};
          }}},
        {QStringLiteral("leave period"),
         {[](ModelContext& c) { c.create<LeavePeriod>()->setStudent(ada(c)); },
          "UPDATE LeavePeriod SET status = 'Garbage'", "SELECT status FROM LeavePeriod", "status",
          [](ModelContext& c) {
              LeavePeriod* leave = first<LeavePeriod>(c);
              auto* sheet = new LeavePeriodEditorView(c, ada(c)->id(), leave->id());
              return Opened{std::unique_ptr<QDialog>(sheet), leave, sheet->statusField()};
          }}},
        {QStringLiteral("practicum"),
         {[](ModelContext& c) {
              auto* card = c.create<PracticumPlacement>(PracticumKind::coop, QStringLiteral("Fall 2026"));
              card->setStudent(ada(c));
              card->setPartner(c.create<Partner>(QStringLiteral("Clinic")));
          },
          "UPDATE PracticumPlacement SET kind = 'Garbage'", "SELECT kind FROM PracticumPlacement", "kind",
          [](ModelContext& c) {
              PracticumPlacement* card = first<PracticumPlacement>(c);
              const AcademicTerm fall(2026, AcademicSeason::fall);
              auto* sheet = new PracticumEditorView(c, card, {fall}, {ada(c)}, c.fetchOrEmpty<Partner>(),
                                                    PracticumDraft::fromCard(*card, fall));
              return Opened{std::unique_ptr<QDialog>(sheet), card, sheet->typePicker()};
          }}},
        {QStringLiteral("catalog course"),
         {[](ModelContext&) {}, "UPDATE CatalogCourse SET courseTitle = CAST(X'4C6F7680616365' AS TEXT)",
          "SELECT courseTitle FROM CatalogCourse", "courseTitle",
          [](ModelContext& c) {
              CatalogCourse* course = first<CatalogCourse>(c);
              auto* sheet = new CatalogCourseEditor(c, course->id());
              return Opened{std::unique_ptr<QDialog>(sheet), course, sheet->titleField()};
          }}},
        {QStringLiteral("planned term"),
         {[](ModelContext& c) {
              c.create<PlannedTerm>(QStringLiteral("Fall 2026"), std::nullopt, StudyPace::partTime)
                  ->setStudent(ada(c));
          },
          "UPDATE PlannedTerm SET pace = 'Garbage'", "SELECT pace FROM PlannedTerm", "pace",
          [](ModelContext& c) {
              PlannedTerm* term = first<PlannedTerm>(c);
              auto* sheet = new PlannedTermEditorView(c, ada(c)->id(), term->id());
              return Opened{std::unique_ptr<QDialog>(sheet), term, sheet->paceField()};
          }}},
        {QStringLiteral("audit decision"),
         {[](ModelContext& c) { c.create<AuditAdjustment>(AdjustmentKind::exemption)->setStudent(ada(c)); },
          "UPDATE AuditAdjustment SET decidedBy = CAST(X'4C6F7680616365' AS TEXT)",
          "SELECT decidedBy FROM AuditAdjustment", "decidedBy",
          [](ModelContext& c) {
              AuditAdjustment* decision = first<AuditAdjustment>(c);
              auto* sheet =
                  new AuditAdjustmentEditorView(c, ada(c)->id(), decision->id(), QStringLiteral("Advisor"));
              return Opened{std::unique_ptr<QDialog>(sheet), decision, sheet->decidedByField()};
          }}},
        {QStringLiteral("placement plan"),
         {[](ModelContext& c) { ada(c)->setPlacementPlan(c.create<PlacementPlan>()); },
          "UPDATE PlacementPlan SET status = 'Garbage'", "SELECT status FROM PlacementPlan", "status",
          [](ModelContext& c) {
              auto* sheet = new PlacementPlanEditorView(c, ada(c)->id());
              return Opened{std::unique_ptr<QDialog>(sheet), ada(c)->placementPlan(), sheet->statusPicker()};
          }}},
    };
    return all;
}

// The advisor sets field to the value it shows.
void setShown(QWidget* field)
{
    if (auto* picker = qobject_cast<QComboBox*>(field)) {
        const int index = picker->currentIndex();
        emit picker->activated(index);
    } else if (auto* segments = qobject_cast<SegmentedPicker*>(field)) {
        segments->segment(segments->current())->click();
    } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
        // Its last letter taken away and typed again.
        const QString last = line->text().right(1);
        QTest::keyClick(line, Qt::Key_End);
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, last);
    } else {
        QFAIL("no way to set this field");
    }
}

QList<QWidget*> notes(const QWidget* sheet)
{
    return sheet->findChildren<QWidget*>(QStringLiteral("unreadableValueNote"));
}

void save(QDialog* sheet)
{
    auto* footer = sheet->findChild<SheetFooter*>();
    QVERIFY(footer && footer->saveButton()->isEnabled());
    footer->saveButton()->click();
    QCOMPARE(sheet->result(), int(QDialog::Accepted));
}

} // namespace

class TestUnreadableNotes : public QObject {
    Q_OBJECT

private slots:
    void aValueThatCouldNotBeReadIsNotedAndStoredOnceSet_data()
    {
        QTest::addColumn<QString>("sheet");
        // Whether the advisor edits another field in place of the one noted.
        QTest::addColumn<bool>("other");
        for (const QString& name : sheets().keys())
            QTest::newRow(qPrintable(name)) << name << false;
        QTest::newRow("task, another field edited") << QStringLiteral("task") << true;
    }

    void aValueThatCouldNotBeReadIsNotedAndStoredOnceSet()
    {
        QFETCH(QString, sheet);
        QFETCH(bool, other);
        const Sheet& s = sheets()[sheet];
        TamperedStore store;
        QVERIFY(store.make());
        {
            auto context = store.open();
            QVERIFY(context);
            s.add(*context);
            QVERIFY(context->save());
        }
        QVERIFY(store.tamper(s.tamper));
        const QByteArray tampered = store.stored(s.stored);

        auto context = store.open();
        QVERIFY(context);
        {
            Opened opened = s.open(*context);
            QVERIFY(opened.record && opened.field);
            QVERIFY(context->unreadableFields(opened.record).contains(s.field));
            // One note, right under the field.
            const QList<QWidget*> shown = notes(opened.sheet.get());
            QCOMPARE(shown.size(), 1);
            QVERIFY(shown.constFirst()->parentWidget()->isAncestorOf(opened.field));
            if (other) {
                auto* task = static_cast<TaskEditorView*>(opened.sheet.get());
                task->notesEdit()->setPlainText(QStringLiteral("Left a message"));
            } else {
                setShown(opened.field);
            }
            save(opened.sheet.get());
            if (QTest::currentTestFailed())
                return;
        }
        if (other) {
            QCOMPARE(store.stored("SELECT notes FROM AdvisingTask"), QByteArray("Left a message"));
            QCOMPARE(store.stored(s.stored), tampered);
        } else {
            QVERIFY(store.stored(s.stored) != tampered);
        }
        context.reset();
        context = store.open();
        QVERIFY(context);
        QCOMPARE(context->hasUnreadableFields(), other);
        Opened reopened = s.open(*context);
        QCOMPARE(notes(reopened.sheet.get()).size(), other ? 1 : 0);
    }
};

QTEST_MAIN(TestUnreadableNotes)
#include "tst_unreadablenotes.moc"
