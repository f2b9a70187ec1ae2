#include "calendar/AcademicEvent.h"

#include <QSettings>
#include <QTest>

namespace {

QSettings store()
{
    return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

const QString kKey = QStringLiteral("academicCalendarEvents");

AcademicEvent sample()
{
    AcademicEvent event;
    event.id = QUuid(QStringLiteral("{6f1c2a9e-0b7d-4c1e-9a53-2d4e8f0a1b2c}"));
    event.date = QDate(2025, 9, 2).startOfDay(); // 04:00 UTC in the tests' New York time
    event.title = QStringLiteral("Last day to add/drop classes");
    event.selected = true;
    event.sourceURL = QStringLiteral("https://registrar.halvern.edu/files/academic-calendar.pdf");
    return event;
}

} // namespace

class TestAcademicEvent : public QObject {
    Q_OBJECT

private slots:
    void init() { store().clear(); }

    void classification_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("region");
        QTest::addColumn<bool>("keyDate");

        const QString all = QStringLiteral("All regions");
        QTest::newRow("add/drop comes before last day") << "Last day to add/drop classes"
                                                        << "Add/drop" << all << true;
        QTest::newRow("no classes") << "Spring Break \u2014 no classes"
                                    << "Holiday or break" << all << false;
        QTest::newRow("withdrawal comes before registration") << "Registration for withdrawal"
                                                              << "Withdrawal" << all << false;
        QTest::newRow("degree conferral") << "Degree conferral"
                                          << "Graduation" << all << true;
        QTest::newRow("graduation application") << "Graduation application deadline"
                                                << "Graduation" << all << true;
        QTest::newRow("graduation ceremony") << "Graduation ceremony"
                                             << "Graduation" << all << false;
        QTest::newRow("registration period") << "Registration period opens"
                                             << "Registration" << all << true;
        QTest::newRow("registration alone") << "Registration opens"
                                            << "Registration" << all << false;
        QTest::newRow("withdrawal period") << "Withdrawal period ends"
                                           << "Withdrawal" << all << true;
        QTest::newRow("first day, any case") << "FIRST DAY OF CLASSES"
                                             << "Term dates" << all << false;
        QTest::newRow("nothing known") << "Commencement rehearsal"
                                       << "Other" << all << false;
        // Plain substrings, no word boundaries.
        QTest::newRow("break inside a word") << "Breakfast with the dean"
                                             << "Holiday or break" << all << false;
        QTest::newRow("withdrawals") << "Withdrawals close"
                                     << "Withdrawal" << all << false;
        QTest::newRow("can: inside a word") << "Document scan: transcripts due"
                                            << "Other"
                                            << "Canada" << false;
        QTest::newRow("usa: inside a word") << "Causa: hearing"
                                            << "Other"
                                            << "United States" << false;

        QTest::newRow("CAN: prefix") << "CAN: Reading week"
                                     << "Other"
                                     << "Canada" << false;
        QTest::newRow("Quellby only") << "Quellby only: reading week"
                                      << "Other"
                                      << "Canada" << false;
        QTest::newRow("USA: prefix") << "USA: Thanksgiving"
                                     << "Other"
                                     << "United States" << false;
        QTest::newRow("Canada without colon") << "Canada Day"
                                              << "Other" << all << false;
        QTest::newRow("Canada row wins") << "CAN: and USA: break"
                                         << "Holiday or break"
                                         << "Canada" << false;
    }

    void classification()
    {
        QFETCH(QString, title);
        AcademicEvent event = sample();
        event.title = title;
        QTEST(event.category(), "category");
        QTEST(event.region(), "region");
        QTEST(AcademicEvent::isKeyDate(title), "keyDate");
    }

    void sortByDateKeepsTheOrderOfEqualDates()
    {
        QList<AcademicEvent> events;
        for (const auto& [day, title] : {std::pair{3, "c"}, {1, "a1"}, {2, "b"}, {1, "a2"}, {1, "a3"}}) {
            AcademicEvent event = sample();
            event.date = QDate(2025, 9, day).startOfDay();
            event.title = QString::fromLatin1(title);
            events << event;
        }
        AcademicEvent::sortByDate(events);
        QStringList titles;
        for (const AcademicEvent& event : events)
            titles << event.title;
        QCOMPARE(titles, QStringList({"a1", "a2", "a3", "b", "c"}));
    }

    void equalityAndHashCoverEveryField()
    {
        const AcademicEvent a = sample();
        AcademicEvent b = a;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));

        b.selected = !a.selected;
        QVERIFY(a != b);

        b = a;
        b.originalTitle = QString(); // present but empty is not absent
        QVERIFY(a != b);
        QVERIFY(qHash(a) != qHash(b));

        b = a;
        b.originalDate = a.date;
        QVERIFY(a != b);
    }

    void encodedFormIsCompactWithUpperCaseIdsAndReferenceSeconds()
    {
        AcademicEvent reconciled = sample();
        reconciled.originalTitle = QStringLiteral("Last day to add/drop");
        reconciled.originalDate = QDate(2025, 9, 1).startOfDay();
        const QByteArray json = AcademicEvent::encodeList({sample(), reconciled});

        QVERIFY(json.startsWith("[{\"") && json.endsWith("}]"));
        QVERIFY(!json.contains('\n') && !json.contains(": ") && !json.contains(", ") && !json.contains("} "));
        QVERIFY(json.contains("\"id\":\"6F1C2A9E-0B7D-4C1E-9A53-2D4E8F0A1B2C\""));
        QVERIFY(json.contains("\"date\":778478400"));
        QVERIFY(json.contains("\"originalDate\":778392000"));
        QCOMPARE(json.count("originalTitle"), 1); // absent fields leave their keys out
        QCOMPARE(json.count("originalDate"), 1);

        const auto decoded = AcademicEvent::decodeList(json);
        QVERIFY(decoded);
        QCOMPARE(*decoded, QList<AcademicEvent>({sample(), reconciled}));
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");

        const QByteArray id = "\"id\":\"6f1c2a9e-0b7d-4c1e-9a53-2d4e8f0a1b2c\"";
        const QByteArray rest =
            ",\"date\":778478400.25,\"title\":\"t\",\"selected\":false,\"sourceURL\":\"\"";
        QTest::newRow("lower-case id, fractional date") << QByteArray("[{" + id + rest + "}]") << true;
        QTest::newRow("unknown keys ignored") << QByteArray("[{\"extra\":[1]," + id + rest + "}]") << true;
        QTest::newRow("unknown key nested deep")
            << QByteArray("[{\"extra\":[[{\"a\":[[]]}],{}]," + id + rest + "}]") << true;
        QTest::newRow("nested one-element arrays") << QByteArray("[[[0]],[[[0]]]]") << false;
        QTest::newRow("a known key holding a list")
            << QByteArray("[{" + id + rest + ",\"originalTitle\":[\"t\"]}]") << false;
        QTest::newRow("text after the list") << QByteArray("[{" + id + rest + "}] x") << false;
        QTest::newRow("escaped slash")
            << QByteArray("[{" + id + rest + ",\"originalTitle\":\"add\\/drop\"}]") << true;
        QTest::newRow("null optionals")
            << QByteArray("[{" + id + rest + ",\"originalTitle\":null,\"originalDate\":null}]") << true;
        QTest::newRow("empty array") << QByteArray("[]") << true;
        QTest::newRow("missing sourceURL")
            << QByteArray("[{" + id + rest + "}, {" + id + ",\"date\":0,\"title\":\"t\",\"selected\":true}]")
            << false;
        QTest::newRow("id with braces")
            << QByteArray("[{\"id\":\"{6f1c2a9e-0b7d-4c1e-9a53-2d4e8f0a1b2c}\"" + rest + "}]") << false;
        QTest::newRow("id not a UUID") << QByteArray("[{\"id\":\"6f1c2a9e\"" + rest + "}]") << false;
        QTest::newRow("date as text")
            << QByteArray("[{" + id +
                          ",\"date\":\"2025-09-02\",\"title\":\"t\",\"selected\":false,\"sourceURL\":\"\"}]")
            << false;
        QTest::newRow("selected as number")
            << QByteArray("[{" + id + ",\"date\":0,\"title\":\"t\",\"selected\":1,\"sourceURL\":\"\"}]")
            << false;
        QTest::newRow("originalTitle as number")
            << QByteArray("[{" + id + rest + ",\"originalTitle\":3}]") << false;
        QTest::newRow("date out of any calendar")
            << QByteArray("[{" + id + ",\"date\":1e300" + rest.mid(20) + "}]") << false;
        QTest::newRow("object, not array") << QByteArray("{" + id + rest + "}") << false;
        QTest::newRow("not JSON") << QByteArray("\x89PNG") << false;
    }

    void decoding()
    {
        QFETCH(QByteArray, json);
        QTEST(AcademicEvent::decodeList(json).has_value(), "readable");
    }

    void decodedOptionalsAndFractions()
    {
        const auto decoded = AcademicEvent::decodeList("[{\"id\":\"6f1c2a9e-0b7d-4c1e-9a53-2d4e8f0a1b2c\","
                                                       "\"date\":0.5,\"title\":\"t\",\"selected\":true,"
                                                       "\"sourceURL\":\"\",\"originalTitle\":null}]");
        QVERIFY(decoded && decoded->size() == 1);
        const AcademicEvent& event = decoded->first();
        QCOMPARE(event.id, sample().id);
        QCOMPARE(event.date, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 500), Qt::UTC));
        QVERIFY(!event.originalTitle && !event.originalDate);
        // Saving it again leaves both optional keys out.
        QVERIFY(!AcademicEvent::encodeList(*decoded).contains("original"));
    }

    void savedListRoundTrips()
    {
        AcademicEvent second = sample();
        second.id = QUuid::createUuid();
        second.title = QStringLiteral("CAN: Reading week");
        second.originalTitle = QStringLiteral("Reading week");
        second.originalDate = QDate(2025, 10, 14).startOfDay();
        second.sourceURL.clear();
        QVERIFY(AcademicEvent::saveAll({second, sample()}));
        // Stored in the given order, read back equal, as bytes under the key.
        QCOMPARE(AcademicEvent::loadSaved(), QList<AcademicEvent>({second, sample()}));
        QCOMPARE(store().value(kKey).typeId(), QMetaType::QByteArray);
    }

    void emptyListIsStoredAsEmptyArray()
    {
        QVERIFY(AcademicEvent::saveAll({sample()}));
        QVERIFY(AcademicEvent::saveAll({}));
        QCOMPARE(store().value(kKey).toByteArray(), QByteArray("[]"));
        QVERIFY(AcademicEvent::loadSaved().isEmpty());
    }

    void unreadableSavedValuesLoadEmptyAndStayUntouched_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("nothing stored") << QVariant();
        QTest::newRow("text, not bytes") << QVariant(QStringLiteral("[]"));
        QTest::newRow("bytes that are not JSON") << QVariant(QByteArray("not json"));
        QTest::newRow("one element lacks sourceURL") << QVariant(
            QByteArray("[{\"id\":\"6F1C2A9E-0B7D-4C1E-9A53-2D4E8F0A1B2C\",\"date\":0,\"title\":\"t\","
                       "\"selected\":true}]"));
    }

    void unreadableSavedValuesLoadEmptyAndStayUntouched()
    {
        QFETCH(QVariant, stored);
        if (stored.isValid())
            store().setValue(kKey, stored);
        QVERIFY(AcademicEvent::loadSaved().isEmpty());
        QCOMPARE(store().value(kKey), stored);
    }

    void anUnencodableListLeavesTheSavedListAsItWas()
    {
        QVERIFY(AcademicEvent::saveAll({sample()}));
        AcademicEvent broken = sample();
        broken.date = QDateTime();
        const auto saved = AcademicEvent::saveAll({broken});
        QVERIFY(!saved);
        QVERIFY(!saved.error().isEmpty());
        QCOMPARE(AcademicEvent::loadSaved(), QList<AcademicEvent>({sample()}));
    }
};

QTEST_MAIN(TestAcademicEvent)
#include "tst_academicevent.moc"
