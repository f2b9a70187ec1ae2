// CSV exchange scenarios: reading and writing a 100,000-row, 30-column file, side by side with
// Python's csv module (its C reader and writer) on the same file. Target: at least twice as fast.
//
// Reading is timed from the file's bytes: read, strict UTF-8 decoding and CSV.parse into keyed
// rows (Python: open(..., encoding="utf-8", newline="") and list(csv.reader(f))). Writing is
// timed from rows in memory to the file: CSV.write, UTF-8 encoding and the write (Python:
// csv.writer(f).writerows(rows)). Python runs as one child process that reads the file once
// untimed, then times one read or one write each time it is asked; each side runs `runs` times,
// in turn, and reports its median and best. The written files are compared byte for byte.
#include "bench.h"

#include "exchange/CSV.h"
#include "exchange/Utf8Text.h"
#include "model/TextRules.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr int rowCount = 100000;
constexpr int columnCount = 30;
constexpr int runs = 7;

const char* const pythonScript = R"PY(
import csv, sys, time
source, target = sys.argv[1], sys.argv[2]

def read():
    with open(source, encoding="utf-8", newline="") as f:
        return list(csv.reader(f))

def write(rows):
    with open(target, "w", encoding="utf-8", newline="") as f:
        csv.writer(f).writerows(rows)

rows = read()
print("ready", flush=True)
for command in sys.stdin:
    start = time.perf_counter()
    if command.strip() == "read":
        read()
    else:
        write(rows)
    print((time.perf_counter() - start) * 1000.0, flush=True)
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
}

// Built on first use, shared by both scenarios, removed at exit.
Fixture& fixture()
{
    static Fixture f;
    static const bool ready = (prepare(&f), true);
    Q_UNUSED(ready);
    return f;
}

// Python's csv module in a child process, asked for one timed read or write at a time.
class PythonCsv {
public:
    explicit PythonCsv(const Fixture& f)
    {
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral("-c"), QString::fromUtf8(pythonScript), f.ourFile, f.pythonFile});
        m_ready = readLine() == "ready";
    }
    ~PythonCsv()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(60000))
            m_process.kill();
    }
    // Our side, and Python's doing command ("read" or "write") when it started.
    std::vector<bench::Side> sides(const char* command, const bench::Side& ours)
    {
        if (!m_ready)
            return {ours};
        return {ours, [this, command] { return time(command); }};
    }

private:
    // One timed command; its time in milliseconds.
    std::optional<double> time(const char* command)
    {
        m_process.write(QByteArray(command) + '\n');
        bool ok = false;
        const double ms = readLine().toDouble(&ok);
        return ok ? std::optional(ms) : std::nullopt;
    }

    QByteArray readLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(600000))
                return {};
        }
        return m_process.readLine().trimmed();
    }

    QProcess m_process;
    bool m_ready = false;
};

// Python's keys: its median and best, and the speedup (its time over ours); null when it could
// not run.
QString pythonJson(const std::vector<bench::Stats>& timed)
{
    if (timed.size() < 2)
        return QStringLiteral("\"python_csv_ms\":null");
    return bench::sideJson(QStringLiteral("python_csv"), timed[1]) + QLatin1Char(',') +
           bench::ratioJson(QStringLiteral("speedup"), timed[1], timed[0]);
}

} // namespace

BENCH_SCENARIO("exchange.csv.parse")
{
    Fixture& f = fixture();
    qsizetype rows = 0;
    PythonCsv python(f);
    const auto timed = bench::sampleInTurn(runs, python.sides("read", [&]() -> std::optional<double> {
        return bench::timeMs([&] {
            QFile file(f.ourFile);
            if (!file.open(QIODevice::ReadOnly))
                return;
            const auto text = decodeUtf8Text(file.readAll());
            if (!text)
                return;
            const auto table = CSV::parse(*text);
            rows = table ? table->rows.size() : -1;
        });
    }));
    if (!timed)
        return;
    bench::report(QStringLiteral("exchange.csv.parse"), rows, runs, timed->at(0),
                  QStringLiteral("\"columns\":%1,\"bytes\":%2,").arg(columnCount).arg(f.bytes) +
                      pythonJson(*timed));
}

BENCH_SCENARIO("exchange.csv.write")
{
    Fixture& f = fixture();
    PythonCsv python(f);
    const auto timed = bench::sampleInTurn(runs, python.sides("write", [&]() -> std::optional<double> {
        return bench::timeMs([&] {
            const QByteArray bytes = CSV::write(f.sample.headers, f.sample.rows).toUtf8();
            QFile file(f.writtenFile);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        });
    }));
    if (!timed)
        return;
    QFile ours(f.writtenFile);
    QFile theirs(f.pythonFile);
    const bool identical = ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly) &&
                           ours.readAll() == theirs.readAll();
    bench::report(QStringLiteral("exchange.csv.write"), f.sample.rows.size(), runs, timed->at(0),
                  QStringLiteral("\"columns\":%1,\"bytes\":%2,\"identical_to_python\":%3,")
                          .arg(columnCount)
                          .arg(f.bytes)
                          .arg(identical ? "true" : "false") +
                      pythonJson(*timed));
}
