// Showing an alert against showing a plain QMessageBox over the same texts, over the window at its
// default size: the heading and the message, shown and painted. One row per text; "ratio" is the
// alert's time over the plain box's (the target is at most 2).

#include "bench.h"

#include "exchange/ExchangeFiles.h"
#include "ui/AlertBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QRandomGenerator>

namespace {

// Words of 2 to 10 letters, a sentence every dozen words or so, up to `length` characters.
QString words(qsizetype length)
{
    QRandomGenerator random(66);
    QString text;
    text.reserve(length + 16);
    int inSentence = 0;
    while (text.size() < length) {
        const int letters = 2 + int(random.bounded(9));
        for (int i = 0; i < letters; ++i)
            text += QChar(u'a' + random.bounded(26));
        if (++inSentence > 8 && random.bounded(4) == 0) {
            text += u'.';
            inSentence = 0;
        }
        text += u' ';
    }
    text.truncate(length);
    return text;
}

QString withoutSpace(qsizetype length)
{
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += QStringLiteral("AdvisingRecordsArchive");
    text.truncate(length);
    return text;
}

struct Case {
    const char* name;
    QString text;
    QString message;
};

std::vector<Case> cases()
{
    QString lastName = withoutSpace(10000);
    lastName[0] = u'M';
    const QString student = u"Student \u201CAda "_qs + lastName + u'\u201D';
    return {
        {"refusal_long_last_name", QStringLiteral("Export failed"),
         overLongExportMessage(student, QStringLiteral("Last Name"), 200)},
        {"words_200k", QStringLiteral("Import & Export"), words(200'000)},
        {"words_1m", QStringLiteral("Import & Export"), words(1'000'000)},
        {"no_space_100k", QStringLiteral("Import & Export"), withoutSpace(100'000)},
    };
}

// Shows box over the window, lets it paint, and closes it; returns the time from its making.
template<typename Make> double timeShown(Make make)
{
    return bench::timeMs([&] {
        auto box = make();
        box->show();
        QCoreApplication::processEvents();
        box->repaint();
        box->close();
    });
}

} // namespace

BENCH_SCENARIO("messages.alert_shown")
{
    QWidget window;
    window.resize(1042, 619);
    window.show();
    QCoreApplication::processEvents();
    constexpr int runs = 3;
    for (const Case& c : cases()) {
        const QString title = QStringLiteral("Import & Export");
        const bench::Side ours = [&]() -> std::optional<double> {
            return timeShown([&] {
                return std::make_unique<AlertBox>(QMessageBox::Warning, title, c.text, c.message, &window,
                                                  QMessageBox::Ok);
            });
        };
        const bench::Side plain = [&]() -> std::optional<double> {
            return timeShown([&] {
                auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, title, c.text, QMessageBox::Ok,
                                                         &window);
                box->setInformativeText(c.message);
                return box;
            });
        };
        const auto timed = bench::sampleInTurn(runs, {ours, plain});
        if (!timed)
            continue;
        const QString extra = QStringLiteral("\"chars\":%1,").arg(c.text.size() + c.message.size()) +
                              bench::sideJson(QStringLiteral("message_box"), timed->at(1)) + u',' +
                              bench::ratioJson(QStringLiteral("ratio"), timed->at(0), timed->at(1)) +
                              QStringLiteral(",\"target_ratio\":2");
        bench::report(QStringLiteral("messages.alert_shown.") + QLatin1String(c.name), 1, runs, timed->at(0),
                      extra);
    }
}
