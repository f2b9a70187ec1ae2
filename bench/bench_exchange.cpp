// CSV exchange scenarios: reading and writing a 100,000-row, 30-column file, side by side with
// Python's csv module (its C reader and writer) on the same file. Target: at least twice as fast.
//
// Reading is timed from the file's bytes: read, strict UTF-8 decoding and CSV.parse into keyed
// rows (Python: open(..., encoding="utf-8", newline="") and list(csv.reader(f))). Writing is
// timed from rows in memory to the file: CSV.write, UTF-8 encoding and the write (Python:
// csv.writer(f).writerows(rows)). Each side reports its best of three runs; the written files
// are compared byte for byte.
#include "bench.h"

#include "exchange/CSV.h"
#include "exchange/Utf8Text.h"
#include "model/TextRules.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr int rowCount = 100000;
constexpr int columnCount = 30;
constexpr int runs = 3;

const char* const pythonScript = R"PY(
import csv, json, sys, time
source, target = sys.argv[1], sys.argv[2]

def read():
    with open(source, encoding="utf-8", newline="") as f:
        return list(csv.reader(f))

def write(rows):
    with open(target, "w", encoding="utf-8", newline="") as f:
        csv.writer(f).writerows(rows)

def best(fn):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        fn()
        times.append((time.perf_counter() - start) * 1000.0)
    return min(times)

rows = read()
result = {"read_ms": best(read), "write_ms": best(lambda: write(rows)), "rows": len(rows)}
print(json.dumps(result))
)PY";

struct Sample {
    QStringList headers;
    QList<QStringList> rows;
};

// A caseload-like table: ids, names, e-mail addresses, terms, dates, decimals, Yes/No, titles
// and free-text notes, a fair share of them with commas, quotes or line breaks, some empty.
Sample sample()
{
    QRandomGenerator random(1101);
    const QStringList first{"Amara", "Bo", "Chiara", "Dmitri", "Eun-ji", "Farah", "Gustavo", "Hana", "Zoë"};
    const QStringList last{"Okafor", "Lindqvist", "Moreau", "Tanaka", "O'Neil", "van der Berg", "Núñez"};
    const QStringList statuses{"Open", "In progress", "Waiting", "Resolved", "Cancelled"};
    const QStringList notes{"Met to review the plan",
                            "Asked about co-op, then capstone",
                            "Said \"next term\" works",
                            "Follow up:\nsend forms",
                            "",
                            "Transfer credit pending"};
    Sample s;
    for (int c = 0; c < columnCount; ++c)
        s.headers.append(QStringLiteral("Column %1").arg(c + 1));
    s.rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        QStringList row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c) {
            switch (c % 10) {
            case 0:
                row.append(uuidText(QUuid::createUuid()));
                break;
            case 1:
                row.append(first.at(random.bounded(first.size())));
                break;
            case 2:
                row.append(last.at(random.bounded(last.size())));
                break;
            case 3:
                row.append(QStringLiteral("student%1@halvern.edu").arg(random.bounded(100000)));
                break;
            case 4:
                row.append(random.bounded(4) == 0
                               ? QString()
                               : QStringLiteral("2025-%1-%2T14:05:00Z")
                                     .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                                     .arg(1 + random.bounded(28), 2, 10, QLatin1Char('0')));
                break;
            case 5:
                row.append(QStringLiteral("%1.%2").arg(random.bounded(40)).arg(random.bounded(10)));
                break;
            case 6:
                row.append(random.bounded(2) ? QStringLiteral("Yes") : QStringLiteral("No"));
                break;
            case 7:
                row.append(statuses.at(random.bounded(statuses.size())));
                break;
            case 8:
                row.append(notes.at(random.bounded(notes.size())));
                break;
            default:
                row.append(QStringLiteral("Fall %1").arg(2020 + random.bounded(8)));
                break;
            }
        }
        s.rows.append(row);
    }
    return s;
}

struct Fixture {
    QTemporaryDir dir;
    Sample sample;
    QString ourFile;
    QString pythonFile;
    QString writtenFile;
    qint64 bytes = 0;
    std::optional<QJsonObject> python;
};

void prepare(Fixture* f)
{
    f->sample = sample();
    f->ourFile = f->dir.filePath(QStringLiteral("table.csv"));
    f->pythonFile = f->dir.filePath(QStringLiteral("python.csv"));
    f->writtenFile = f->dir.filePath(QStringLiteral("written.csv"));
    const QByteArray bytes = CSV::write(f->sample.headers, f->sample.rows).toUtf8();
    QFile file(f->ourFile);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    f->bytes = bytes.size();

    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(pythonScript), f->ourFile, f->pythonFile});
    if (python.waitForFinished(600000) && python.exitCode() == 0)
        f->python = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Built on first use, shared by both scenarios, removed at exit.
Fixture& fixture()
{
    static Fixture f;
    static const bool ready = (prepare(&f), true);
    Q_UNUSED(ready);
    return f;
}

QString comparison(const Fixture& f, const char* key, double ms)
{
    if (!f.python)
        return QStringLiteral("\"python_csv_ms\":null");
    const double py = f.python->value(QLatin1String(key)).toDouble();
    return QStringLiteral("\"python_csv_ms\":%1,\"speedup\":%2").arg(py, 0, 'f', 3).arg(py / ms, 0, 'f', 2);
}

} // namespace

BENCH_SCENARIO("exchange.csv.parse")
{
    Fixture& f = fixture();
    double best = 1e12;
    qsizetype rows = 0;
    for (int run = 0; run < runs; ++run) {
        best = std::min(best, bench::timeMs([&] {
                            QFile file(f.ourFile);
                            if (!file.open(QIODevice::ReadOnly))
                                return;
                            const auto text = decodeUtf8Text(file.readAll());
                            if (!text)
                                return;
                            const auto table = CSV::parse(*text);
                            rows = table ? table->rows.size() : -1;
                        }));
    }
    bench::report(QStringLiteral("exchange.csv.parse"), rows, best,
                  QStringLiteral("\"columns\":%1,\"bytes\":%2,").arg(columnCount).arg(f.bytes) +
                      comparison(f, "read_ms", best));
}

BENCH_SCENARIO("exchange.csv.write")
{
    Fixture& f = fixture();
    double best = 1e12;
    for (int run = 0; run < runs; ++run) {
        best = std::min(best, bench::timeMs([&] {
                            const QByteArray bytes = CSV::write(f.sample.headers, f.sample.rows).toUtf8();
                            QFile file(f.writtenFile);
                            if (file.open(QIODevice::WriteOnly))
                                file.write(bytes);
                        }));
    }
    QFile ours(f.writtenFile);
    QFile theirs(f.pythonFile);
    const bool identical = ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly) &&
                           ours.readAll() == theirs.readAll();
    bench::report(QStringLiteral("exchange.csv.write"), f.sample.rows.size(), best,
                  QStringLiteral("\"columns\":%1,\"bytes\":%2,\"identical_to_python\":%3,")
                          .arg(columnCount)
                          .arg(f.bytes)
                          .arg(identical ? "true" : "false") +
                      comparison(f, "write_ms", best));
}
