// Peak memory of imports of the shapes that byte and row limits alone do not bound, each run in a
// fresh child process like the other import_peak scenarios (bench_import_peak.cpp):
//
//   exchange.students.import_peak.wide   students.csv at the column limit: 200,000 one-cell rows
//                                        (each adds a student) and rows whose every cell is
//                                        filled, up to the byte limit; one column more is refused.
//   exchange.backup.import_peak.wide     partners.csv at the column limit with one-cell rows
//                                        (each adds a partner) up to the folder's cell budget.
//   exchange.backup.import_peak.folder   a whole backup folder at its budget: every file of the
//                                        synthetic caseload's backup repeated to the byte budget,
//                                        the same with bare rows to the row budget, and
//                                        students.csv at its own limit.
//   exchange.backup.import_peak.from_list  a students.csv at the list import's limit imported,
//                                        the store's backup exported and that backup restored
//                                        into an empty store (rows like the list's own, and the
//                                        rows whose backup grows the most).
//   exchange.sop.import_peak.nested      SOP files of 64 MB: nested one-element arrays (refused at
//                                        the first entry), one entry whose unknown key holds
//                                        arrays nested as deep as JSON is read, the shortest
//                                        entries, and one entry of millions of blank steps.
//   exchange.calendar.import_peak        a backup whose academic_calendar.json is 16 MB of nested
//                                        arrays, of the shortest events, or one event whose
//                                        unknown key holds deep nesting.
//   exchange.students.import_peak.refused  a student list at its byte limit whose every row is
//                                        refused for three cells of 199 control characters (or
//                                        letters), previewed and shown in the preview sheet.
//   exchange.backup.import_peak.refused_students  the same rows filling a backup's students.csv,
//                                        previewed and shown in the backup's sheet.
//   exchange.backup.import_peak.update_students  a backup that updates every one of 200,000 stored
//                                        students (every field, or a long Courses Taken), shown
//                                        in the sheet and applied from it.
//   exchange.backup.import_peak.course_list  a requirement group listing 25,000 to 400,000
//                                        courses, restored and restored again through the sheet.
//
// Each line gives the shape, the file (or folder) size, the peak resident memory and the outcome.
#include "bench.h"

#include "GeneratedCaseload.h"
#include "ImportPeak.h"
#include "exchange/BackupBundle.h"
#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "exchange/StudentCSV.h"
#include "model/JsonReader.h"
#include "model/Records.h"
#include "model/TextLimits.h"
#include "model/TextRules.h"
#include "sops/ProgramSOPTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace bench::peak;

constexpr int sampleStudents = 200;

// The synthetic caseload's backup files by name.
QMap<QString, QString> sampleBundle()
{
    bench::GeneratedCaseload caseload(sampleStudents);
    if (!caseload.ctx || !caseload.ctx->save())
        return {};
    auto files = BackupBundle::exportFiles(*caseload.ctx, QDateTime::currentDateTime(), noCalendar);
    return files ? *files : QMap<QString, QString>();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes piece over and over between head and tail until the file has about bytes bytes; the
// pieces are joined by separator.
bool writeFilled(const QString& path, const QByteArray& head, const QByteArray& piece,
                 const QByteArray& separator, const QByteArray& tail, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk = head;
    qint64 written = 0;
    bool first = true;
    while (written + chunk.size() + piece.size() + separator.size() + tail.size() <= bytes) {
        if (!first)
            chunk += separator;
        first = false;
        chunk += piece;
        if (chunk.size() > 4 * megabyte) {
            written += file.write(chunk);
            chunk.clear();
        }
    }
    chunk += tail;
    return file.write(chunk) == chunk.size();
}

void run(const QString& scenario, const QString& shape, const QString& kind, const QString& path,
         qint64 bytes, qint64 limit, QTemporaryDir& dir)
{
    const QString store = dir.filePath(QStringLiteral("shape.store"));
    if (const auto result = importInChild(kind, path, store))
        reportPeak(scenario, shape, path, bytes, limit, *result);
    removeStore(store);
}

// A students.csv header of the list's columns ("Orvane ID" first) and other names up to columns.
QStringList wideStudentHeaders(qsizetype columns)
{
    QStringList headers{orvaneIDHeader};
    for (const Column<Student>& c : studentListColumns())
        headers.append(c.header);
    for (qsizetype i = headers.size(); i < columns; ++i)
        headers.append(QStringLiteral("Extra column %1").arg(i));
    return headers;
}

} // namespace

BENCH_SCENARIO("exchange.students.import_peak.wide")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("students.csv"));
    for (const qsizetype columns : {maxCSVColumns, maxCSVColumns + 1}) {
        const QStringList headers = wideStudentHeaders(columns);
        // One cell a row: a new student each.
        {
            QByteArray text = CSV::write(headers, {}).toUtf8();
            for (qsizetype r = 0; r < maxStudentsFileRows; ++r)
                text += uuidText(QUuid::createUuid()).toLatin1() + "\r\n";
            if (!writeBytes(path, text))
                return;
            run(QStringLiteral("exchange.students.import_peak.wide"),
                QStringLiteral("%1 columns, one-cell rows").arg(columns), QStringLiteral("students"), path,
                text.size(), maxStudentsFileBytes, dir);
        }
        if (columns > maxCSVColumns)
            continue;
        // Every cell refused: each row's messages cost more than the row.
        {
            QByteArray text = CSV::write(headers, {}).toUtf8();
            const QByteArray row =
                QStringList(QList<QString>(studentListColumns().size() + 1, QStringLiteral("x")))
                    .join(u',')
                    .toUtf8() +
                "\r\n";
            for (qsizetype r = 0; r < maxStudentsFileRows; ++r)
                text += row;
            if (!writeBytes(path, text))
                return;
            run(QStringLiteral("exchange.students.import_peak.wide"),
                QStringLiteral("%1 columns, every cell refused").arg(columns), QStringLiteral("students"),
                path, text.size(), maxStudentsFileBytes, dir);
        }
        // Every cell filled: the list's columns left empty (so that each row adds a student), the
        // others "x", as many rows as the byte limit holds.
        CSV::Writer writer(headers);
        const qsizetype listColumns = studentListColumns().size() + 1;
        qsizetype rows = 0;
        for (;;) {
            const qint64 before = writer.utf8Bytes();
            writer.cell(uuidText(QUuid::createUuid()));
            for (qsizetype c = 1; c < headers.size(); ++c)
                writer.cell(c < listColumns ? QString() : QStringLiteral("x"));
            writer.endRow();
            if (writer.utf8Bytes() + (writer.utf8Bytes() - before) > maxStudentsFileBytes ||
                ++rows == maxStudentsFileRows)
                break;
        }
        const QByteArray text = writer.text().toUtf8();
        if (!writeBytes(path, text))
            return;
        run(QStringLiteral("exchange.students.import_peak.wide"),
            QStringLiteral("%1 columns, full rows").arg(columns), QStringLiteral("students"), path,
            text.size(), maxStudentsFileBytes, dir);
    }
}

BENCH_SCENARIO("exchange.backup.import_peak.wide")
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
    const QMap<QString, QString> files = sampleBundle();
    if (files.isEmpty() || !writeTextFilesToFolder(folder, files))
        return;
    // partners.csv: "ID", the partner columns and other names up to the column limit; the
    // sample's partners (which other files link to), then rows of one cell each, every one a new
    // partner, up to the folder's cell budget.
    const auto sample = CSV::parseRows(files.value(QStringLiteral("partners.csv")));
    if (!sample)
        return;
    QStringList headers = sample->first();
    for (qsizetype i = headers.size(); i < maxCSVColumns; ++i)
        headers.append(QStringLiteral("Extra column %1").arg(i));
    qint64 cells = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (const qsizetype columns = BackupBundle::csvColumnCount(it.key()))
            cells += CSV::parse(it.value())->rows.size() * qint64(columns);
    }
    const qint64 rows = std::min<qint64>(maxBackupTableFileRows,
                                         (maxBackupFolderCells - cells) /
                                             BackupBundle::csvColumnCount(QStringLiteral("partners.csv")));
    QByteArray text = CSV::write(headers, sample->mid(1)).toUtf8();
    for (qint64 r = 0; r < rows; ++r)
        text += uuidText(QUuid::createUuid()).toLatin1() + "\r\n";
    const QString path = QDir(folder).filePath(QStringLiteral("partners.csv"));
    if (!writeBytes(path, text))
        return;
    run(QStringLiteral("exchange.backup.import_peak.wide"),
        QStringLiteral("partners.csv, %1 columns, one-cell rows").arg(maxCSVColumns),
        QStringLiteral("backup"), folder, folderBytes(folder), maxBackupFolderBytes, dir);
}

BENCH_SCENARIO("exchange.backup.import_peak.folder")
{
    QTemporaryDir dir;
    const QMap<QString, QString> files = sampleBundle();
    if (files.isEmpty())
        return;
    // The sample's CSV files: their bytes, cells, and bytes with bare rows (the cells that every
    // sample row fills, so that every row stays valid).
    qint64 sampleBytes = 0;
    qint64 sampleCells = 0;
    qint64 sampleBareBytes = 0;
    QMap<QString, QList<bool>> filled;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!it.key().endsWith(QStringLiteral(".csv")))
            continue;
        const auto parsed = CSV::parseRows(it.value());
        QList<bool>& kept = filled[it.key()];
        for (qsizetype c = 0; c < parsed->first().size(); ++c)
            kept.append(std::all_of(parsed->begin() + 1, parsed->end(),
                                    [c](const QStringList& r) { return !r.value(c).isEmpty(); }));
        sampleBytes += it.value().toUtf8().size();
        sampleCells += (parsed->size() - 1) * BackupBundle::csvColumnCount(it.key());
        for (QStringList row : parsed->mid(1)) {
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (!kept.value(c))
                    row[c].clear();
            }
            sampleBareBytes += CSV::write({}, {row}).toUtf8().size();
        }
    }
    const auto runFolder = [&](const QString& folder, const QString& shape) {
        run(QStringLiteral("exchange.backup.import_peak.folder"), shape, QStringLiteral("backup"), folder,
            folderBytes(folder), maxBackupFolderBytes, dir);
        QDir(folder).removeRecursively();
    };

    // Every CSV file repeated by the same factor (a student has one placement plan: that file stays
    // as it is), the first copy with its own ids so that every link holds.
    const auto scaled = [&](const QString& shape, bool bare, double factor) {
        const QString folder = dir.filePath(QStringLiteral("scaled"));
        if (!writeTextFilesToFolder(folder, files))
            return;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString& name = it.key();
            if (!name.endsWith(QStringLiteral(".csv")) || name == QStringLiteral("placement_plans.csv"))
                continue;
            const bool students = name == BackupBundle::studentsFileName;
            Repeat repeat;
            repeat.uniqueColumn = students ? 1 : -1;
            repeat.keepFirstCopy = true;
            repeat.bare = bare;
            repeat.keepColumns = filled.value(name);
            const qint64 rows = CSV::parse(it.value())->rows.size();
            const FileLimits limits = students ? backupStudentsFileLimits : backupTableFileLimits;
            if (!writeRepeated(QDir(folder).filePath(name), it.value(), repeat, limits.bytes,
                               std::min<qsizetype>(limits.rows, qsizetype(rows * factor))))
                return;
        }
        runFolder(folder, shape);
    };
    // To the cell budget or the byte budget, whichever the rows reach first (a little under it,
    // for the file the factor leaves alone).
    const double cellFactor = 0.995 * maxBackupFolderCells / sampleCells;
    scaled(QStringLiteral("full rows to the budget"), false,
           std::min(cellFactor, 0.995 * maxBackupFolderBytes / sampleBytes));
    scaled(QStringLiteral("bare rows to the budget"), true,
           std::min(cellFactor, 0.995 * maxBackupFolderBytes / sampleBareBytes));

    // Rows whose every cell is refused, each cell as short as can be, to the cell budget: the
    // preview keeps a message for each.
    {
        const QString folder = dir.filePath(QStringLiteral("refused"));
        if (!writeTextFilesToFolder(folder, files))
            return;
        const QString name = QStringLiteral("interactions.csv");
        const auto parsed = CSV::parseRows(files.value(name));
        QByteArray text = CSV::write(parsed->first(), parsed->mid(1)).toUtf8();
        const QByteArray row =
            QStringList(QList<QString>(parsed->first().size(), QStringLiteral("x"))).join(u',').toUtf8() +
            "\r\n";
        const qint64 rows = (maxBackupFolderCells - sampleCells) / BackupBundle::csvColumnCount(name);
        for (qint64 r = 0; r < rows; ++r)
            text += row;
        if (!writeBytes(QDir(folder).filePath(name), text))
            return;
        runFolder(folder, QStringLiteral("refused rows to the cell budget"));
    }

    // students.csv at its own limit, its rows padded with interests to reach the byte limit with the
    // most rows.
    const QString students = [&] {
        const auto parsed = CSV::parseRows(files.value(BackupBundle::studentsFileName));
        const qsizetype interests = parsed->first().indexOf(QStringLiteral("Orvane Interests"));
        QList<QStringList> rows = parsed->mid(1);
        qint64 rowBytes = 0;
        for (const QStringList& row : rows)
            rowBytes += CSV::write({}, {row}).toUtf8().size();
        const qint64 pad = maxBackupStudentsFileBytes / maxStudentsFileRows - rowBytes / rows.size() - 2;
        for (QStringList& row : rows)
            row[interests] += QString(std::max<qint64>(pad, 0), u'i');
        return CSV::write(parsed->first(), rows);
    }();
    // Partners to the rest of the budget: the costliest cells (every one a letter, every row a new
    // partner) to the cell budget, the last rows with notes of a million characters to the byte
    // budget; the sample's partners first, as other files link to them.
    const auto partnersToBudget = [&](const QString& folder) {
        const QString name = QStringLiteral("partners.csv");
        const auto partners = CSV::parseRows(files.value(name));
        QByteArray text = CSV::write(partners->first(), partners->mid(1)).toUtf8();
        const qsizetype columns = BackupBundle::csvColumnCount(name);
        const qint64 rowsLeft = (maxBackupFolderCells -
                                 [&] {
                                     qint64 cells = 0;
                                     for (const QFileInfo& f : QDir(folder).entryInfoList(
                                              {QStringLiteral("*.csv")}, QDir::Files)) {
                                         if (f.fileName() == name)
                                             continue;
                                         QFile file(f.filePath());
                                         file.open(QIODevice::ReadOnly);
                                         cells += CSV::parse(QString::fromUtf8(file.readAll()))->rows.size() *
                                                  BackupBundle::csvColumnCount(f.fileName());
                                     }
                                     return cells;
                                 }()) /
                                    columns -
                                (partners->size() - 1);
        const qint64 tinyRowBytes = 37 + 2 * (columns - 1) + 1;
        const qint64 bytesLeft = maxBackupFolderBytes - folderBytes(folder) +
                                 QFileInfo(QDir(folder).filePath(name)).size() - text.size() -
                                 rowsLeft * tinyRowBytes - megabyte;
        const qsizetype notesColumn = partners->first().indexOf(QStringLiteral("Notes"));
        const QString notes(maxLongTextLength, u'n');
        // (No more than the file's own limit holds.)
        const qint64 noteRows = std::max<qint64>(
            std::min(bytesLeft, maxBackupTableFileBytes - text.size() - rowsLeft * tinyRowBytes - megabyte) /
                (maxLongTextLength + 2 * columns),
            0);
        for (qint64 r = 0; r < rowsLeft; ++r) {
            CSV::Writer row({});
            row.cell(uuidText(QUuid::createUuid()));
            for (qsizetype c = 1; c < columns; ++c)
                row.cell(c == notesColumn && r >= rowsLeft - noteRows ? notes : QStringLiteral("p"));
            row.endRow();
            text += row.text().toUtf8();
        }
        return writeBytes(QDir(folder).filePath(name), text);
    };
    {
        const QString folder = dir.filePath(QStringLiteral("partners"));
        if (!writeTextFilesToFolder(folder, files) || !partnersToBudget(folder))
            return;
        runFolder(folder, QStringLiteral("partners to the budget"));
    }
    for (const bool withPartners : {false, true}) {
        const QString folder = dir.filePath(QStringLiteral("students"));
        if (!writeTextFilesToFolder(folder, files))
            return;
        Repeat repeat;
        repeat.uniqueColumn = 1;
        repeat.keepFirstCopy = true;
        if (!writeRepeated(QDir(folder).filePath(BackupBundle::studentsFileName), students, repeat,
                           maxBackupStudentsFileBytes, maxStudentsFileRows))
            return;
        if (withPartners && !partnersToBudget(folder))
            return;
        runFolder(folder, withPartners ? QStringLiteral("students.csv at its limit, partners to the budget")
                                       : QStringLiteral("students.csv at its limit"));
    }
}

BENCH_SCENARIO("exchange.backup.import_peak.from_list")
{
    QTemporaryDir dir;
    QString sample;
    {
        bench::GeneratedCaseload caseload(sampleStudents);
        if (!caseload.ctx)
            return;
        sample = exportStudentsCSV(caseload.ctx->fetchOrEmpty<Student>(), false)->text;
    }
    // The rows whose backup grows the most: no Orvane ID, every date in its shortest form, every
    // number one that is written in full as 160 digits, "y" for yes, LF line ends.
    QStringList header = CSV::parseRows(sample)->first();
    header.removeFirst(); // no "Orvane ID"
    QByteArray growing = CSV::write(header, {}).toUtf8();
    {
        QStringList row;
        for (const QString& h : std::as_const(header)) {
            if (h.contains(QStringLiteral("Date")) || h == QStringLiteral("Modified") ||
                h == QStringLiteral("Created"))
                row.append(QStringLiteral("1/1/2025"));
            else if (h == QStringLiteral("GPA") || h == QStringLiteral("Total Credits Earned"))
                row.append(QStringLiteral("1e159"));
            else if (h == QStringLiteral("Co-op Interested"))
                row.append(QStringLiteral("y"));
            else
                row.append(QString());
        }
        const qsizetype id = header.indexOf(QStringLiteral("ID"));
        for (qsizetype r = 0; r < maxStudentsFileRows; ++r) {
            row[id] = QString::number(r + 1);
            growing += row.join(u',').toUtf8() + '\n';
        }
    }

    Repeat listRepeat;
    listRepeat.uniqueColumn = 1;
    for (const bool grows : {false, true}) {
        const QString path = dir.filePath(grows ? QStringLiteral("growing.csv") : QStringLiteral("list.csv"));
        qint64 bytes = 0;
        if (grows) {
            if (!writeBytes(path, growing))
                return;
            bytes = growing.size();
        } else {
            const auto written =
                writeRepeated(path, sample, listRepeat, maxStudentsFileBytes, maxStudentsFileRows);
            if (!written)
                return;
            bytes = written->bytes;
        }
        const QString shape = grows ? QStringLiteral("rows whose backup grows the most")
                                    : QStringLiteral("rows like the list's own");
        const QString store =
            dir.filePath(grows ? QStringLiteral("growing.store") : QStringLiteral("list.store"));
        const auto imported = importInChild(QStringLiteral("list-backup"), path, store);
        if (!imported)
            continue;
        reportPeak(QStringLiteral("exchange.backup.import_peak.from_list"),
                   shape + u", list import and backup", path, bytes, maxStudentsFileBytes, *imported);
        const QString folder = store + QStringLiteral(".backup");
        if (!QFileInfo::exists(folder))
            continue;
        removeStore(store);
        run(QStringLiteral("exchange.backup.import_peak.from_list"), shape + u", backup restored",
            QStringLiteral("backup"), folder, folderBytes(folder), maxBackupFolderBytes, dir);
        QDir(folder).removeRecursively();
    }
}

BENCH_SCENARIO("exchange.sop.import_peak.nested")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(ProgramSOPTransfer::defaultFileName);
    const qint64 size = ProgramSOPTransfer::maxFileBytes;
    const QByteArray entryStart =
        R"({"title":"Nested","description":"","url":"","steps":[],"lastUpdated":"",)";
    const QByteArray deep =
        QByteArray(JsonReader::maxDepth - 3, '[') + QByteArray(JsonReader::maxDepth - 3, ']');
    const struct {
        const char* shape;
        QByteArray head, piece, separator, tail;
    } shapes[] = {
        {"nested one-element arrays", "[", "[[0]],[[[0]]],[[[]]]", ",", "]"},
        {"one entry, an unknown key nested as deep as read", "[" + entryStart + R"("x":[)", deep, ",", "]}]"},
        {"the shortest entries that each add a procedure", "[",
         R"({"title":"a","description":"","url":"","steps":[],"lastUpdated":""})", ",", "]"},
        {"one entry of blank steps",
         R"([{"title":"Blank","description":"","url":"","lastUpdated":"","steps":[)", R"("")", ",", "]}]"},
        {"one entry of one-space steps",
         R"([{"title":"Blank","description":"","url":"","lastUpdated":"","steps":[)", R"(" ")", ",", "]}]"},
    };
    for (const auto& s : shapes) {
        if (!writeFilled(path, s.head, s.piece, s.separator, s.tail, size))
            return;
        run(QStringLiteral("exchange.sop.import_peak.nested"), QString::fromLatin1(s.shape),
            QStringLiteral("sops"), path, QFileInfo(path).size(), ProgramSOPTransfer::maxFileBytes, dir);
    }
}

BENCH_SCENARIO("exchange.calendar.import_peak")
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
    const QMap<QString, QString> files = sampleBundle();
    if (files.isEmpty() || !writeTextFilesToFolder(folder, files))
        return;
    const QString path = QDir(folder).filePath(BackupBundle::calendarFileName);
    const QByteArray event =
        R"({"id":"00000000-0000-0000-0000-000000000000","date":0,"title":"","selected":false,"sourceURL":""})";
    const QByteArray deep =
        QByteArray(JsonReader::maxDepth - 3, '[') + QByteArray(JsonReader::maxDepth - 3, ']');
    const struct {
        const char* shape;
        QByteArray head, piece, separator, tail;
    } shapes[] = {
        {"nested one-element arrays", "[", "[[0]]", ",", "]"},
        {"the shortest events", "[", event, ",", "]"},
        {"one event, an unknown key nested as deep as read",
         R"([{"id":"00000000-0000-0000-0000-000000000000","date":0,"title":"","selected":false,"sourceURL":"","x":[)",
         deep, ",", "]}]"},
    };
    for (const auto& s : shapes) {
        // The shortest events each need an id of their own: the file is written event by event.
        if (QByteArray(s.piece) == event) {
            QByteArray text = s.head;
            for (qint64 i = 0; text.size() + event.size() + 2 < maxCalendarFileBytes; ++i) {
                if (i > 0)
                    text += ',';
                text += QByteArray(event).replace("00000000-0000-0000-0000-000000000000",
                                                  uuidText(QUuid::createUuid()).toLatin1());
            }
            text += s.tail;
            if (!writeBytes(path, text))
                return;
        } else if (!writeFilled(path, s.head, s.piece, s.separator, s.tail, maxCalendarFileBytes)) {
            return;
        }
        run(QStringLiteral("exchange.calendar.import_peak"), QString::fromLatin1(s.shape),
            QStringLiteral("backup"), folder, QFileInfo(path).size(), maxCalendarFileBytes, dir);
    }
}

namespace {

// A cell of 199 characters that every date and number column refuses: control characters (each
// shown in a message as "<U+0001>") or letters.
QString refusedCell(bool control)
{
    return QString(199, control ? QChar(0x01) : QChar(u'a'));
}

// The columns whose cells a refused row fills: two dates and a number.
const QStringList refusedHeaders{QStringLiteral("Expected Graduation Date"), QStringLiteral("GPA"),
                                 QStringLiteral("Graduation Date")};

// Writes rows of header whose refusedHeaders cells hold cell and whose other cells are empty, as
// many as bytes and maxRows allow. Returns the bytes written, or 0.
qint64 writeRefusedRows(const QString& path, const QStringList& header, const QString& cell, qint64 bytes,
                        qsizetype maxRows)
{
    QStringList row;
    for (const QString& h : header)
        row.append(refusedHeaders.contains(h) ? cell : QString());
    const QByteArray line = CSV::write({}, {row}).toUtf8();
    QByteArray text = CSV::write(header, {}).toUtf8();
    for (qsizetype r = 0; r < maxRows && text.size() + line.size() <= bytes; ++r)
        text += line;
    return writeBytes(path, text) ? text.size() : 0;
}

// The synthetic caseload's students.csv rows: header first.
QList<QStringList> sampleStudentRows(const QMap<QString, QString>& files)
{
    const auto parsed = CSV::parseRows(files.value(BackupBundle::studentsFileName));
    return parsed ? *parsed : QList<QStringList>();
}

} // namespace

// Student rows whose every row is refused for three cells of 199 characters (control characters,
// then letters), shown in the preview sheet: a student list at its byte limit, and a backup folder
// whose students.csv holds the most such rows (no Orvane ID: each row also lacks one).
BENCH_SCENARIO("exchange.students.import_peak.refused")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("students.csv"));
    for (const bool control : {true, false}) {
        const qint64 bytes = writeRefusedRows(path, refusedHeaders, refusedCell(control),
                                              maxStudentsFileBytes, maxStudentsFileRows);
        if (bytes == 0)
            return;
        run(QStringLiteral("exchange.students.import_peak.refused"),
            control ? QStringLiteral("list, 3 cells of 199 control characters a row")
                    : QStringLiteral("list, 3 cells of 199 letters a row"),
            QStringLiteral("students-sheet"), path, bytes, maxStudentsFileBytes, dir);
    }
}

BENCH_SCENARIO("exchange.backup.import_peak.refused_students")
{
    QTemporaryDir dir;
    const QMap<QString, QString> files = sampleBundle();
    const QList<QStringList> students = sampleStudentRows(files);
    if (students.isEmpty())
        return;
    const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
    for (const bool control : {true, false}) {
        if (!writeTextFilesToFolder(folder, files))
            return;
        const QString path = QDir(folder).filePath(BackupBundle::studentsFileName);
        if (writeRefusedRows(path, students.first(), refusedCell(control), maxBackupStudentsFileBytes,
                             maxStudentsFileRows) == 0)
            return;
        run(QStringLiteral("exchange.backup.import_peak.refused_students"),
            control ? QStringLiteral("students.csv, 3 cells of 199 control characters a row")
                    : QStringLiteral("students.csv, 3 cells of 199 letters a row"),
            QStringLiteral("backup-sheet"), folder, folderBytes(folder), maxBackupFolderBytes, dir);
        QDir(folder).removeRecursively();
    }
}

// A backup that updates every one of 200,000 stored students, previewed in its sheet and applied
// from it: the store first restored from a backup of those students, then a backup whose rows
// (same ids) take every other field from the next sample student, or whose rows replace a
// "Courses Taken" of 560 characters with another.
BENCH_SCENARIO("exchange.backup.import_peak.update_students")
{
    QTemporaryDir dir;
    const QMap<QString, QString> files = sampleBundle();
    const QList<QStringList> sample = sampleStudentRows(files);
    if (sample.size() < 2)
        return;
    const QStringList header = sample.first();
    const QList<QStringList> sampleRows = sample.mid(1);
    const qsizetype courses = header.indexOf(QStringLiteral("Courses Taken"));
    const qsizetype microsoftID = header.indexOf(QStringLiteral("ID"));
    const qsizetype orvaneID = header.indexOf(orvaneIDHeader);
    // The stored students: the sample's own (which other files link to), then fresh ones.
    QList<QUuid> ids;
    for (qsizetype r = 0; r < maxStudentsFileRows; ++r)
        ids.append(r < sampleRows.size() ? *CSV::parseID(sampleRows.at(r).at(orvaneID))
                                         : QUuid::createUuid());
    // Row r: ids r, its other cells from sample row r + shift; bare rows keep only the cells that
    // must be filled (the two local dates, in their shortest form) and Courses Taken as given.
    const auto writeStudents = [&](const QString& folder, qsizetype shift, bool bare,
                                   const QString& coursesTaken) {
        CSV::Writer writer(header);
        for (qsizetype r = 0; r < ids.size(); ++r) {
            QStringList row = sampleRows.at((r + shift) % sampleRows.size());
            if (bare) {
                for (qsizetype c = 0; c < row.size(); ++c)
                    row[c] = header.at(c).startsWith(QStringLiteral("Orvane Created")) ||
                                     header.at(c).startsWith(QStringLiteral("Orvane Modified"))
                                 ? QStringLiteral("1/1/2025")
                                 : QString();
                row[courses] = coursesTaken;
            }
            row[orvaneID] = uuidText(ids.at(r));
            row[microsoftID] = QStringLiteral("B%1").arg(r + 1);
            for (const QString& cell : std::as_const(row))
                writer.cell(cell);
            writer.endRow();
        }
        return writeTextFilesToFolder(folder, files) &&
               writeBytes(QDir(folder).filePath(BackupBundle::studentsFileName), writer.text().toUtf8());
    };
    const struct {
        QString shape;
        bool bare;
        QString before, after; // Courses Taken of bare rows
        qsizetype shift;
    } shapes[] = {
        {QStringLiteral("200,000 students, every field changed"), false, QString(), QString(), 1},
        {QStringLiteral("200,000 students, Courses Taken of 560 characters replaced"), true,
         QString(560, u'a'), QString(560, u'b'), 0},
    };
    for (const auto& s : shapes) {
        const QString store = dir.filePath(QStringLiteral("update.store"));
        const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
        if (!writeStudents(folder, 0, s.bare, s.before))
            return;
        const auto restored = importInChild(QStringLiteral("backup"), folder, store);
        QDir(folder).removeRecursively();
        if (!restored || restored->value(QStringLiteral("outcome")).toString() != QLatin1String("imported")) {
            std::fprintf(stderr, "%s: the store was not made: %s\n", qPrintable(s.shape),
                         restored ? qPrintable(restored->value(QStringLiteral("outcome")).toString()) : "");
            removeStore(store);
            continue;
        }
        if (!writeStudents(folder, s.shift, s.bare, s.after))
            return;
        if (const auto result = importInChild(QStringLiteral("backup-sheet"), folder, store))
            reportPeak(QStringLiteral("exchange.backup.import_peak.update_students"), s.shape, folder,
                       folderBytes(folder), maxBackupFolderBytes, *result);
        QDir(folder).removeRecursively();
        removeStore(store);
    }
}

// A backup whose one requirement group lists every one of N catalog courses, restored into an
// empty store and then restored again over it, through the sheet with its progress meter.
BENCH_SCENARIO("exchange.backup.import_peak.course_list")
{
    QTemporaryDir dir;
    const QMap<QString, QString> files = sampleBundle();
    const auto courses = CSV::parseRows(files.value(QStringLiteral("catalog_courses.csv")));
    const auto groups = CSV::parseRows(files.value(QStringLiteral("requirement_groups.csv")));
    if (files.isEmpty() || !courses || !groups)
        return;
    for (const qsizetype n : {qsizetype(25'000), qsizetype(200'000), qsizetype(400'000)}) {
        const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
        if (!writeTextFilesToFolder(folder, files))
            return;
        QList<QStringList> courseRows = courses->mid(1);
        QStringList listed;
        for (qsizetype i = 0; i < n; ++i) {
            const QString id = uuidText(QUuid::createUuid());
            listed.append(id);
            courseRows.append({id, QStringLiteral("2025-2026"), QStringLiteral("C%1").arg(i),
                               QStringLiteral("Course %1").arg(i), QString(), QStringLiteral("3"), QString(),
                               QString(), QString()});
        }
        QList<QStringList> groupRows = groups->mid(1);
        groupRows.append({uuidText(QUuid::createUuid()), QStringLiteral("2025-2026"),
                          QStringLiteral("No concentration"), QStringLiteral("Every course"),
                          QStringLiteral("1"), QStringLiteral("0"), listed.join(u';')});
        if (!writeBytes(QDir(folder).filePath(QStringLiteral("catalog_courses.csv")),
                        CSV::write(courses->first(), courseRows).toUtf8()) ||
            !writeBytes(QDir(folder).filePath(QStringLiteral("requirement_groups.csv")),
                        CSV::write(groups->first(), groupRows).toUtf8()))
            return;
        const QString store = dir.filePath(QStringLiteral("courses.store"));
        for (const QString& when : {QStringLiteral("restored"), QStringLiteral("restored again")}) {
            if (const auto result = importInChild(QStringLiteral("backup-sheet"), folder, store))
                reportPeak(QStringLiteral("exchange.backup.import_peak.course_list"),
                           QStringLiteral("one group of %1 courses, %2").arg(n).arg(when), folder,
                           folderBytes(folder), maxBackupFolderBytes, *result);
        }
        removeStore(store);
        QDir(folder).removeRecursively();
    }
}
