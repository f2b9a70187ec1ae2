/*
 * Checks that ICalendarFiles::allDayEvent writes title and notes text that reads back unchanged
 * through a minimal hand-written reader and through libical. PlainReader splits the bytes two
 * ways. Its physical lines feed the length and encoding checks, and its unfolded logical lines
 * feed value(), which pulls out and unescapes one property. libicalValue parses the same bytes
 * with libical and runs the escaped string it returns through PlainReader, so both readers are
 * held to the same expected text. The data rows cover lengths around one line, multi-byte
 * sequences, control characters and line-break variants.
 */
#include "platform/ICalendarFiles.h"

#include <QtTest>

#include <libical/ical.h>

namespace {

// What a plain reader does: split at CR LF, unfold the lines that start with a space, and read
// the value of one property, unescaped.
struct PlainReader {
    // Lines split at LF with a trailing CR dropped, one per written line; the test checks the
    // 75-octet limit and whole UTF-8 sequences on these.
    QList<QByteArray> physical;
    // Lines after unfolding: a line that starts with a space is appended, without that space, to
    // the line before it.
    QList<QByteArray> logical;

    explicit PlainReader(const QByteArray& data)
    {
        // Splitting at LF alone means a bare CR inside a line stays in that line, where the
        // per-line checks can see it.
        physical = data.split('\n');
        for (QByteArray& line : physical) {
            if (line.endsWith('\r'))
                line.chop(1);
        }
        // Data that ends in LF leaves one empty last piece; dropping it keeps the list to the
        // lines actually written.
        if (!physical.isEmpty() && physical.last().isEmpty())
            physical.removeLast();
        // Each CR LF becomes a 0x01 byte and the copy is split there, so a lone CR or LF stays
        // inside a logical line; empty pieces are skipped.
        for (const QByteArray& line : QByteArray(data).replace("\r\n", "\x01").split('\x01')) {
            if (line.startsWith(' ') && !logical.isEmpty())
                logical.last() += line.mid(1);
            else if (!line.isEmpty())
                logical << line;
        }
    }

    QString value(const QByteArray& name) const
    {
        for (const QByteArray& line : logical) {
            // Only the exact name followed by a colon matches, so a property with parameters must
            // be asked for with them, as with DTSTART;VALUE=DATE; the first matching line wins.
            if (!line.startsWith(QByteArray(name + ':')))
                continue;
            const QByteArray raw = line.mid(name.size() + 1);
            QByteArray out;
            for (qsizetype i = 0; i < raw.size(); ++i) {
                if (raw[i] == '\\' && i + 1 < raw.size()) {
                    const char next = raw[++i];
                    out += next == 'n' || next == 'N' ? '\n' : next;
                } else {
                    out += raw[i];
                }
            }
            return QString::fromUtf8(out);
        }
        // No expected text in the data rows equals this placeholder, so a missing property fails
        // the comparison.
        return QStringLiteral("<missing>");
    }
};

QString libicalValue(const QByteArray& data, icalproperty_kind kind)
{
    icalcomponent* calendar = icalparser_parse_string(data.constData());
    // A null parse result gets its own placeholder, apart from a missing property.
    if (!calendar)
        return QStringLiteral("<unparsed>");
    icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    icalproperty* property = event ? icalcomponent_get_first_property(event, kind) : nullptr;
    const QString value = property ? QString::fromUtf8(icalproperty_get_value_as_string(property))
                                   : QStringLiteral("<missing>");
    // The value has already been copied into a QString, so the component tree can be freed here.
    icalcomponent_free(calendar);
    // get_value_as_string gives the escaped text back; unescape it as the plain reader does.
    PlainReader reader(QByteArray("X:") + value.toUtf8() + "\r\n");
    return reader.value("X");
}

} // namespace

class TestICalendarFiles : public QObject {
    Q_OBJECT
private slots:
    // Whatever the length and content of a title or notes, a strict reader gets exactly the text
    // back (line breaks as LF, control characters left out), every physical line is at most 75
    // octets of whole UTF-8 sequences ending in CR LF, and the next property keeps its own line.
    void textReadsBackExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Lengths just under, at and just over one line, and lengths that need several folds with
        // no space to break at.
        for (int octets : {73, 74, 75, 147, 221}) {
            const QString plain(octets, u'a');
            QTest::addRow("%d octets, no break point", octets) << plain << plain;
        }
        // A fold placed by octet count alone would cut one of these two-byte sequences, which the
        // whole-sequence check on each physical line would catch.
        const QString accents = QString(36, QChar(0x00E9)) + u'a'; // 73 octets of two-byte sequences
        QTest::newRow("two-byte sequences across the fold") << accents << accents;
        // One ASCII byte before forty four-byte sequences, 161 octets in all, shifts every
        // sequence boundary by one against a fixed fold.
        const QString emoji = QString::fromUtf8("x") + QString::fromUtf8("\xF0\x9F\x93\x85").repeated(40);
        QTest::newRow("four-byte sequences across the fold") << emoji << emoji;
        QTest::newRow("NUL inside") << QStringLiteral("before") + QChar(0) + QStringLiteral("after")
                                    << QStringLiteral("beforeafter");
        QTest::newRow("vertical tab and form feed") << QStringLiteral("a\vb\fc") << QStringLiteral("abc");
        QTest::newRow("lone CR") << QStringLiteral("one\rtwo") << QStringLiteral("one\ntwo");
        QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo") << QStringLiteral("one\ntwo");
        QTest::newRow("LF, tab and DEL")
            << QStringLiteral("one\ntwo\tthree\x7f") << QStringLiteral("one\ntwo\tthree");
        QTest::newRow("escapes") << QStringLiteral("a;b,c\\d") << QStringLiteral("a;b,c\\d");
        // The text's own CR LF falls near the end of a line, so the escape for the break meets the
        // fold.
        QTest::newRow("CR at the fold")
            << QString(63, u'a') + QStringLiteral("\r\n") << QString(63, u'a') + QStringLiteral("\n");
    }
    void textReadsBackExactly()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Title and notes get the same text, so SUMMARY and DESCRIPTION are held to the same
        // expectation.
        const ICalendarFiles::Item item{QStringLiteral("7C1B5A38-9E0B-4F55-9E3A-2A1D4C5E6F70"), text, text,
                                        QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
        const QByteArray data = ICalendarFiles::allDayEvent(item, QDate(2026, 3, 2));

        PlainReader reader(data);
        QVERIFY(data.endsWith("\r\n"));
        // Every CR and every LF in the output must belong to a CR LF pair, so no bare break from
        // the text reaches the file.
        QCOMPARE(data.count('\r'), data.count("\r\n"));
        QCOMPARE(data.count('\n'), data.count("\r\n"));
        for (const QByteArray& line : reader.physical) {
            QVERIFY2(line.size() <= 75, line.constData());
            // A line that cuts a UTF-8 sequence does not survive decoding and re-encoding, because
            // the cut bytes become replacement characters.
            QCOMPARE(QString::fromUtf8(line).toUtf8(), line); // whole sequences only
            QVERIFY(!line.contains('\0'));
        }
        QCOMPARE(reader.value("SUMMARY"), expected);
        QCOMPARE(reader.value("DESCRIPTION"), expected);
        // The all-day date given to allDayEvent comes back in basic yyyyMMdd form.
        QCOMPARE(reader.value("DTSTART;VALUE=DATE"), QStringLiteral("20260302"));
        QCOMPARE(libicalValue(data, ICAL_SUMMARY_PROPERTY), expected);
        QCOMPARE(libicalValue(data, ICAL_DESCRIPTION_PROPERTY), expected);
    }
};

QTEST_GUILESS_MAIN(TestICalendarFiles)
#include "tst_icalendarfiles.moc"
