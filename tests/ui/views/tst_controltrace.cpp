// The rule that finds a control again once what holds it was built anew: the control of the same
// record that took its place, else a neighbour of that record's card or row, never a look-alike of
// another record; and whether a rebuild moved a record's row among the others.

#include "ui/ControlIdentity.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

const ControlTrace::Accept any = [](const QWidget*) { return true; };

// A card of record at top, 100 points tall, holding a button of text at its top left (and, with
// rowRecord, inside a row of that record).
QWidget* card(QWidget* page, const QUuid& record, int top, const QString& text, const QUuid& rowRecord = {})
{
    auto* holder = new QWidget(page);
    holder->setGeometry(0, top, 400, 100);
    markRecord(holder, record);
    QWidget* parent = holder;
    if (!rowRecord.isNull()) {
        parent = new QWidget(holder);
        parent->setGeometry(0, 40, 400, 40);
        markRecord(parent, rowRecord);
    }
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("add"));
    button->setGeometry(300, 10, 80, 20);
    return button;
}

// A page of rows marked with records, from the top, each a button "Edit" 40 points below the one
// before it.
QWidget* rows(const QList<QUuid>& records)
{
    auto* page = new QWidget;
    int top = 0;
    for (const QUuid& record : records) {
        auto* edit = new QPushButton(QStringLiteral("Edit"), page);
        edit->setGeometry(300, top, 80, 20);
        markRecord(edit, record);
        top += 40;
    }
    return page;
}

} // namespace

class TestControlTrace : public QObject {
    Q_OBJECT

private slots:
    void theSameRecordsControlTakesItsPlace();
    void aNeighbourOfItsOwnCardComesFirst();
    void unmarkedControlsKeepTheirOrderAmongTheAlike();
    void aRecordInTwoListsIsTwoRows();
    void aNeighbourThatDeletesComesLast();
    void aListLeftEmptyStandsInForItsRows();
    void aRecordMovedToAnotherListKeepsItsControl();
    void keepsItsOrder_data();
    void keepsItsOrder();
};

// Cards built as they come into view: the card rebuilt after a save is the last child, so the
// first alike in the children's order belongs to another record.
void TestControlTrace::theSameRecordsControlTakesItsPlace()
{
    const QUuid first = QUuid::createUuid(), second = QUuid::createUuid(), third = QUuid::createUuid();
    QWidget before;
    QWidget* opener = card(&before, first, 0, QStringLiteral("Add contact"));
    card(&before, second, 100, QStringLiteral("Add contact"));
    card(&before, third, 200, QStringLiteral("Add contact"));
    const ControlTrace trace = ControlTrace::of(opener, &before, any);
    QCOMPARE(trace.identity.records, QList<QUuid>{first});

    QWidget after;
    card(&after, second, 100, QStringLiteral("Add contact"));
    card(&after, third, 200, QStringLiteral("Add contact"));
    QWidget* rebuilt = card(&after, first, 0, QStringLiteral("Add contact"));
    QCOMPARE(trace.successorIn(&after, &after, any), rebuilt);

    // Its card gone, no look-alike of another card takes its place.
    QWidget without;
    card(&without, second, 100, QStringLiteral("Add contact"));
    QCOMPARE(trace.successorIn(&without, &without, any), nullptr);
}

// A contact's row gone: the neighbour is a control of the same partner's card, though another
// card's control stands nearer.
void TestControlTrace::aNeighbourOfItsOwnCardComesFirst()
{
    const QUuid partner = QUuid::createUuid(), other = QUuid::createUuid(), contact = QUuid::createUuid();
    QWidget before;
    QWidget* trash = card(&before, partner, 0, QStringLiteral("Delete"), contact);
    const ControlTrace trace = ControlTrace::of(trash, &before, any);
    QCOMPARE(trace.identity.records, (QList<QUuid>{partner, contact}));

    QWidget after;
    QWidget* own = card(&after, partner, -60, QStringLiteral("Edit")); // 110 points above the trash
    QWidget* nearer = card(&after, other, 80, QStringLiteral("Edit")); // 30 points below it
    QCOMPARE(trace.nearestIn(&after, &after, any), own);
    QCOMPARE(trace.nearestIn(QList<QWidget*>{&after}, &after, any), own);
    // With no control of its records left, the nearest.
    delete own->parentWidget();
    QCOMPARE(trace.nearestIn(&after, &after, any), nearer);

    // Among nested scopes an inner one's neighbour gives way to an outer one's of its own card.
    QWidget outer;
    auto* inner = new QWidget(&outer);
    inner->setGeometry(0, 100, 400, 100);
    card(inner, other, 0, QStringLiteral("Edit"));
    QWidget* ownOuter = card(&outer, partner, 300, QStringLiteral("Edit"));
    QCOMPARE(trace.nearestIn(QList<QWidget*>{inner, &outer}, &outer, any), ownOuter);
}

// Controls no record marks are found as before: the same place among as many alike.
void TestControlTrace::unmarkedControlsKeepTheirOrderAmongTheAlike()
{
    QWidget before;
    QList<QPushButton*> old;
    for (int i = 0; i < 3; ++i) {
        old << new QPushButton(QStringLiteral("Edit"), &before);
        old.last()->setGeometry(0, 40 * i, 80, 20);
    }
    const ControlTrace trace = ControlTrace::of(old.at(1), &before, any);
    QVERIFY(trace.identity.records.isEmpty());
    QWidget after;
    QList<QPushButton*> rebuilt;
    for (int i = 0; i < 3; ++i) {
        rebuilt << new QPushButton(QStringLiteral("Edit"), &after);
        rebuilt.last()->setGeometry(0, 60 + 40 * i, 80, 20); // all moved down by what came above
    }
    QCOMPARE(trace.successorIn(&after, &after, any), rebuilt.at(1));
    QVERIFY(trace.keepsItsOrder(&before, &after));
}

// A student in two boxes: once the student's row left the first box, the neighbour is the next row
// of that box, not the same student's row in the other box, which stands nearer.
void TestControlTrace::aRecordInTwoListsIsTwoRows()
{
    const QUuid student = QUuid::createUuid(), next = QUuid::createUuid();
    const auto box = [](QWidget* page, const QString& name, int top) {
        auto* list = new QWidget(page);
        list->setGeometry(0, top, 400, 300);
        markList(list, name);
        return list;
    };
    QWidget before;
    QWidget* contacts = box(&before, QStringLiteral("contacts"), 0);
    QWidget* log = card(contacts, student, 0, QStringLiteral("Log contact"));
    card(contacts, next, 100, QStringLiteral("Log contact"));
    card(box(&before, QStringLiteral("timing"), 300), student, 0, QStringLiteral("Mark reviewed"));
    const ControlTrace trace = ControlTrace::of(log, &before, any);
    QCOMPARE(trace.identity.records.size(), 2);

    QWidget after;
    contacts = box(&after, QStringLiteral("contacts"), 0);
    QWidget* nextLog = card(contacts, next, 0, QStringLiteral("Log contact"));
    QWidget* timing = box(&after, QStringLiteral("timing"), 150); // nearer than the next row's
    card(timing, student, -145, QStringLiteral("Mark reviewed"));
    QCOMPARE(trace.successorIn(&after, &after, any), nullptr);
    QCOMPARE(trace.nearestIn(QList<QWidget*>{contacts, &after}, &after, any), nextLog);
}

// A slot's Add gone with the contact added in it: of that contact's row, its Edit takes the focus,
// though its trash stands nearer; the trash only when nothing else of the row is left.
void TestControlTrace::aNeighbourThatDeletesComesLast()
{
    const QUuid partner = QUuid::createUuid(), contact = QUuid::createUuid();
    QWidget before;
    QWidget* add = card(&before, partner, 0, QStringLiteral("Add"));
    const ControlTrace trace = ControlTrace::of(add, &before, any);

    QWidget after;
    QWidget* trash = card(&after, partner, 0, QStringLiteral("Delete"), contact);
    markDeletes(trash);
    trash->move(300, 10);
    auto* edit = new QPushButton(QStringLiteral("Edit"), trash->parentWidget());
    edit->setGeometry(200, 10, 80, 20);
    const ControlTrace::Accept buttons = [](const QWidget* w) {
        return bool(qobject_cast<const QPushButton*>(w));
    };
    QCOMPARE(trace.nearestIn(&after, &after, buttons), edit);
    QCOMPARE(trace.nearestIn(QList<QWidget*>{trash->parentWidget(), &after}, &after, buttons), edit);
    delete edit;
    QCOMPARE(trace.nearestIn(&after, &after, buttons), trash);
}

namespace {

// A list named name at top of page, 300 points tall.
QWidget* listOn(QWidget* page, const QString& name, int top)
{
    auto* list = new QWidget(page);
    list->setGeometry(0, top, 400, 300);
    markList(list, name);
    return list;
}

// A student's rows in two boxes of page, "contacts" and "timing" below it, each holding a button
// of its text; returns the first one.
QWidget* listedTwice(QWidget* page, const QUuid& student, const QString& first, const QString& second)
{
    QWidget* control = card(listOn(page, QStringLiteral("contacts"), 0), student, 0, first);
    card(listOn(page, QStringLiteral("timing"), 300), student, 0, second);
    return control;
}

} // namespace

// The last row of a box gone: the box stands in for it, not a row of the other box, though that one
// holds the same student; a control of the box's own (its link) before the box itself.
void TestControlTrace::aListLeftEmptyStandsInForItsRows()
{
    const QUuid student = QUuid::createUuid();
    QWidget before;
    QWidget* log =
        listedTwice(&before, student, QStringLiteral("Log contact"), QStringLiteral("Mark reviewed"));
    const ControlTrace trace = ControlTrace::of(log, &before, any);
    QCOMPARE(trace.identity.listDepth, 1);
    const ControlTrace::Accept buttons = [](const QWidget* w) {
        return bool(qobject_cast<const QPushButton*>(w));
    };

    QWidget after;
    QWidget* contacts = listOn(&after, QStringLiteral("contacts"), 0);
    QWidget* reviewed =
        card(listOn(&after, QStringLiteral("timing"), 120), student, 0, QStringLiteral("Mark reviewed"));
    QWidget* nearest = trace.nearestIn(QList<QWidget*>{contacts, &after}, &after, buttons);
    QCOMPARE(nearest, reviewed);
    QCOMPARE(trace.listStandingIn(&after, nearest), contacts);
    QCOMPARE(trace.listStandingIn(&after, nullptr), contacts);

    // The box's own link where one shows.
    auto* link = new QPushButton(QStringLiteral("View all"), contacts);
    link->setGeometry(300, 250, 80, 20);
    nearest = trace.nearestIn(QList<QWidget*>{contacts, &after}, &after, buttons);
    QCOMPARE(nearest, link);
    QCOMPARE(trace.listStandingIn(&after, nearest), nullptr);

    // A box that shows no more stands in for nothing; nor does a control that no list held.
    contacts->hide();
    QCOMPARE(trace.listStandingIn(&after, reviewed), nullptr);
    QWidget plain;
    auto* edit = new QPushButton(QStringLiteral("Edit"), &plain);
    QCOMPARE(ControlTrace::of(edit, &plain, any).listStandingIn(&after, reviewed), nullptr);
}

// A contact whose type changed moves from the contacts of one type to those of another: its own Edit
// there takes the focus, though no control is alike with the lists counted. A student who left one
// box but was listed in the other already is not taken to have moved there.
void TestControlTrace::aRecordMovedToAnotherListKeepsItsControl()
{
    const QUuid partner = QUuid::createUuid(), contact = QUuid::createUuid(), other = QUuid::createUuid();
    QWidget before;
    auto* partnerCard = new QWidget(&before);
    partnerCard->setGeometry(0, 0, 400, 600);
    markRecord(partnerCard, partner);
    card(listOn(partnerCard, QStringLiteral("lead"), 0), QUuid::createUuid(), 0, QStringLiteral("Add"));
    QWidget* juniors = listOn(partnerCard, QStringLiteral("junior"), 300);
    QWidget* edit = card(juniors, contact, 0, QStringLiteral("Edit"));
    card(juniors, other, 100, QStringLiteral("Edit"));
    const ControlTrace trace = ControlTrace::of(edit, &before, any);
    QCOMPARE(trace.identity.ownRecords, (QList<QUuid>{partner, contact}));

    QWidget after;
    partnerCard = new QWidget(&after);
    partnerCard->setGeometry(0, 0, 400, 600);
    markRecord(partnerCard, partner);
    QWidget* moved = card(listOn(partnerCard, QStringLiteral("lead"), 0), contact, 0, QStringLiteral("Edit"));
    card(listOn(partnerCard, QStringLiteral("junior"), 300), other, 0, QStringLiteral("Edit"));
    QCOMPARE(trace.successorIn(&after, &after, any), nullptr);
    QCOMPARE(trace.movedIn(&after, &after, any), moved);
    // The slot's Add belongs to its list: once a contact was added in it, the Add of another
    // list's slot is not the same control moved there.
    const auto slotIn = [&partner](QWidget* page, const QString& list, int top) {
        auto* holder = new QWidget(page);
        holder->setGeometry(0, 0, 400, 600);
        markRecord(holder, partner);
        auto* add = new QPushButton(QStringLiteral("Add"), listOn(holder, list, top));
        add->setGeometry(300, 10, 80, 20);
        return add;
    };
    QWidget empty;
    const ControlTrace slot = ControlTrace::of(slotIn(&empty, QStringLiteral("lead"), 0), &empty, any);
    QWidget filled;
    slotIn(&filled, QStringLiteral("finance"), 300);
    QCOMPARE(slot.movedIn(&filled, &filled, any), nullptr);

    // Listed in both boxes before, in one of them after: the same row, not a move.
    const QUuid student = QUuid::createUuid();
    QWidget twice;
    QWidget* name = listedTwice(&twice, student, QStringLiteral("Student"), QStringLiteral("Student"));
    const ControlTrace left = ControlTrace::of(name, &twice, any);
    QWidget once;
    listOn(&once, QStringLiteral("contacts"), 0);
    card(listOn(&once, QStringLiteral("timing"), 300), student, 0, QStringLiteral("Student"));
    QCOMPARE(left.movedIn(&once, &once, any), nullptr);
}

void TestControlTrace::keepsItsOrder_data()
{
    QTest::addColumn<QString>("before"); // records by letter, from the top; 'a' is the control's
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the same order") << "abc"
                                    << "abc" << true;
    QTest::newRow("moved below the next row") << "abc"
                                              << "bac" << false;
    QTest::newRow("moved to the end") << "abc"
                                      << "bca" << false;
    QTest::newRow("a row added above") << "abc"
                                       << "dabc" << true;
    QTest::newRow("the row above deleted") << "bac"
                                           << "ac" << true;
    QTest::newRow("others swapped below it") << "abc"
                                             << "acb" << true;
    QTest::newRow("its own row gone") << "abc"
                                      << "bc" << true;
}

// A list reordered by an edit moves the record's row among the rows that stay; rows coming or
// going around it do not.
void TestControlTrace::keepsItsOrder()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, kept);
    QHash<QChar, QUuid> records;
    const auto toRecords = [&records](const QString& letters) {
        QList<QUuid> out;
        for (const QChar letter : letters) {
            if (!records.contains(letter))
                records.insert(letter, QUuid::createUuid());
            out << records.value(letter);
        }
        return out;
    };
    const std::unique_ptr<QWidget> old(rows(toRecords(before)));
    const std::unique_ptr<QWidget> rebuilt(rows(toRecords(after)));
    QWidget* control = nullptr;
    for (QWidget* w : old->findChildren<QWidget*>()) {
        if (recordsOf(w) == QList<QUuid>{records.value(u'a')})
            control = w;
    }
    QVERIFY(control);
    QCOMPARE(ControlTrace::of(control, old.get(), any).keepsItsOrder(old.get(), rebuilt.get()), kept);
}

QTEST_MAIN(TestControlTrace)
#include "tst_controltrace.moc"
