#include "exchange/BackupBundle.h"

#include "exchange/BackupTables.h"
#include "exchange/CellCodecs.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/StudentCSV.h"
#include "exchange/Utf8Text.h"
#include "model/OutsideFile.h"
#include "model/Parallel.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <vector>

namespace BackupBundle {

namespace {

const QString notReadableJSON =
    QStringLiteral("The data couldn\u2019t be read because it isn\u2019t in the correct format.");

// The headers "students.csv" must have, with the header that may stand in for each.
QStringList missingStudentColumns(const CSV::Table& table)
{
    QStringList expected{orvaneIDHeader};
    for (const Column<Student>& c : studentListColumns())
        expected.append(c.header);
    for (const Column<Student>& c : studentLocalColumns())
        expected.append(c.header);
    QStringList missing;
    for (const QString& header : expected) {
        bool present = table.hasHeader(header);
        for (const StudentHeaderAlias& alias : studentHeaderAliases()) {
            if (alias.readAs == header && table.hasHeader(alias.found))
                present = true;
        }
        if (!present)
            missing.append(header);
    }
    return missing;
}

// The student rows the backup adds or updates may be linked to by the table files.
void registerIncomingStudents(const StudentImportPreview& students, RecordResolver& resolver)
{
    using Action = StudentImportRow::Action;
    for (const StudentImportRow& row : students.rows) {
        if ((row.action == Action::add || row.action == Action::update) && row.localID)
            resolver.addIncomingStudent(*row.localID);
    }
}

// The cells of "students.csv" that the students preview reads: none (the first reading only
// judges the file and its headers).
const QStringList noCells;

// The events of the calendar file, or the message of why they cannot be used.
Result<QList<AcademicEvent>, QString> decodeCalendar(const QByteArray& bytes)
{
    const std::optional<QList<AcademicEvent>> events = AcademicEvent::decodeList(bytes);
    if (!events)
        return fail(notReadableJSON);
    QSet<QUuid> ids;
    for (const AcademicEvent& e : *events)
        ids.insert(e.id);
    if (ids.size() != events->size())
        return fail(QStringLiteral("Duplicate academic calendar event IDs."));
    return *events;
}

} // namespace

QStringList csvFileNames()
{
    QStringList names{studentsFileName};
    for (const auto& table : backupTableList())
        names.append(table->fileName());
    return names;
}

QString readmeText(const QDateTime& exportedAt)
{
    return QStringList{
        u"Orvane backup bundle, exported " + CSV::dateText(exportedAt) + u'.',
        QStringLiteral(
            "students.csv holds the preserved Microsoft student schema plus Orvane local metadata."),
        QStringLiteral(
            "Other files hold linked advising records, related by local UUIDs (\"Student ID\", \"Matter "
            "ID\", \"Partner ID\", \"Course ID\")."),
        QStringLiteral("Uploaded course syllabus files and student profile photos and partner logos are not "
                       "included in this bundle; only each term's section and instructor are."),
        QStringLiteral(
            "Multi-valued relationships are separated by semicolons. Dates are ISO 8601. Numbers are "
            "exact decimals."),
        QStringLiteral("Person/Group and Lookup fields are exported as stored raw text."),
    }
        .join(u'\n');
}

CalendarStore CalendarStore::saved()
{
    return {&AcademicEvent::loadSaved, &AcademicEvent::saveAll};
}

bool Preview::canApply() const
{
    if (!readErrors.isEmpty() || !students)
        return false;
    using Action = StudentImportRow::Action;
    if (students->count(Action::conflict) > 0 || students->count(Action::invalid) > 0)
        return false;
    return std::all_of(files.begin(), files.end(),
                       [](const BundleFilePreview& f) { return f.errors.isEmpty(); });
}

QStringList Preview::studentRowProblems() const
{
    QStringList problems;
    if (!students)
        return problems;
    // The rows the preview lists with their messages, then the count of the others.
    for (const StudentImportRow& row : students->rows) {
        if (row.hasErrors() && !row.messages.isEmpty())
            problems.append(QStringLiteral("%1, row %2: ").arg(studentsFileName).arg(row.rowNumber) +
                            row.messages.join(QStringLiteral("; ")));
    }
    if (const QString unlisted = students->unlistedErrorsLine(); !unlisted.isEmpty())
        problems.append(studentsFileName + u": " + unlisted);
    return problems;
}

QString folderTooLargeMessage(qint64 bytes)
{
    return QStringLiteral(
               "The files of this backup are larger than %1 together, the most that is read from one "
               "backup.")
        .arg(byteLimitText(bytes));
}

QString folderTooManyCellsMessage(qint64 cells)
{
    return QStringLiteral(
               "The files of this backup hold more than %1 cells together (rows times columns), the "
               "most that are imported from one backup.")
        .arg(displayLocale().toString(cells));
}

qsizetype csvColumnCount(const QString& fileName)
{
    if (fileName == studentsFileName)
        return 1 + studentListColumns().size() + studentLocalColumns().size();
    for (const auto& table : backupTableList()) {
        if (table->fileName() == fileName)
            return table->headers().size();
    }
    return 0;
}

Result<QMap<QString, QString>, BackupImportError> exportFiles(ModelContext& context, const QDateTime& now,
                                                              const CalendarStore& calendar,
                                                              ProgressMeter* meter, const Limits& limits)
{
    if (meter)
        meter->setTotal(qint64(backupTableList().size()) + 3);
    QMap<QString, QString> files;
    // What the import reads of the folder, against its budget.
    qint64 folderBytes = 0;
    qint64 folderCells = 0;
    const auto withinFolder = [&](const QString& name, qint64 bytes,
                                  qsizetype rows) -> Result<void, BackupImportError> {
        folderBytes += bytes;
        folderCells += qint64(rows) * csvColumnCount(name);
        if (folderBytes > limits.folder.bytes)
            return fail(
                BackupImportError{u"The backup would be larger than " + byteLimitText(limits.folder.bytes) +
                                  u" in all, the most that an import reads from one backup, so nothing "
                                  u"was exported."});
        if (folderCells > limits.folder.cells)
            return fail(BackupImportError{
                u"The backup would hold more than " + displayLocale().toString(limits.folder.cells) +
                u" cells in all (rows times columns), the most that an import takes "
                u"from one backup, so nothing was exported."});
        return {};
    };

    // The CSV files are written side by side from records fetched here, up to four at once, this
    // thread taking its share (the works only read the records); then every file is judged in
    // the list's order, as if written one after the other.
    const auto& tables = backupTableList();
    std::vector<BundleTableProtocol::ExportWork> works;
    auto students = context.fetch<Student>();
    if (!students)
        return fail(BackupImportError{students.error().text()});
    works.push_back([list = std::move(*students)] { return exportStudentsCSV(list, true); });
    for (const auto& table : tables)
        works.push_back(table->exportWork(context));
    std::vector<std::optional<Result<CSV::Written, QString>>> written(works.size());
    runParallel(int(works.size()), parallelWorkers(),
                [&](int i, int) { written[size_t(i)] = works[size_t(i)](); });
    const auto take = [&](size_t i, const QString& name,
                          const FileLimits& fileLimits) -> Result<void, BackupImportError> {
        Result<CSV::Written, QString>& file = *written[i];
        if (!file)
            return fail(BackupImportError{file.error()});
        if (auto fits = checkExportedCSV(name, *file, fileLimits); !fits)
            return fail(BackupImportError{fits.error()});
        if (auto fits = withinFolder(name, file->utf8Bytes, file->dataRows); !fits)
            return fail(fits.error());
        files.insert(name, std::move(file->text));
        advance(meter);
        return {};
    };

    if (auto taken = take(0, studentsFileName, limits.students); !taken)
        return fail(taken.error());

    const QList<AcademicEvent> events = calendar.load ? calendar.load() : QList<AcademicEvent>();
    for (const AcademicEvent& e : events) {
        if (!e.date.isValid() || (e.originalDate && !e.originalDate->isValid()))
            return fail(BackupImportError{QStringLiteral(
                "The data couldn\u2019t be written because it isn\u2019t in the correct format.")});
    }
    const QByteArray encoded = AcademicEvent::encodeList(events);
    const auto json = decodeUtf8Text(encoded);
    if (!json)
        return fail(BackupImportError{QStringLiteral("Could not encode academic calendar.")});
    if (auto fits = checkExportedSize(calendarFileName, encoded.size(), -1, {maxCalendarFileBytes, 0}); !fits)
        return fail(BackupImportError{fits.error()});
    if (auto fits = withinFolder(calendarFileName, encoded.size(), 0); !fits)
        return fail(fits.error());
    files.insert(calendarFileName, *json);
    advance(meter);

    for (size_t i = 0; i < tables.size(); ++i) {
        if (auto taken = take(i + 1, tables[i]->fileName(), limits.table); !taken)
            return fail(taken.error());
    }

    files.insert(readmeFileName, readmeText(now));
    advance(meter);
    return files;
}

Preview preview(const QString& folder, ModelContext& context, ProgressMeter* meter, const Limits& limits)
{
    // Progress: reading and parsing the sixteen files is the first fifth, checking the rows the rest.
    constexpr qint64 readShare = 200;
    constexpr qint64 checkShare = 800;
    if (meter)
        meter->setTotal(readShare + checkShare);
    const QStringList names = csvFileNames();

    Preview out;
    RecordResolver resolver(&context);
    const QDir dir(folder);
    const QString calendarPath = dir.filePath(calendarFileName);

    // The folder's budget, judged before anything is read by the sizes of the files it would read,
    // then by what each file held once read (a file may have grown in between).
    qint64 folderBytes = 0;
    for (const QString& name : names + QStringList{calendarFileName}) {
        const QFileInfo info(dir.filePath(name));
        if (info.isFile())
            folderBytes += info.size();
    }
    if (folderBytes > limits.folder.bytes) {
        out.readErrors.append(folderTooLargeMessage(limits.folder.bytes));
        advance(meter, readShare + checkShare);
        return out;
    }
    folderBytes = 0;
    qint64 folderCells = 0;
    bool overBudget = false;
    // Whether the folder is still within its budget with bytes and cells more; adds its message
    // when not.
    const auto withinFolder = [&](qint64 bytes, qint64 cells) {
        folderBytes += bytes;
        folderCells += cells;
        if (folderBytes > limits.folder.bytes)
            out.readErrors.append(folderTooLargeMessage(limits.folder.bytes));
        else if (folderCells > limits.folder.cells)
            out.readErrors.append(folderTooManyCellsMessage(limits.folder.cells));
        else
            return true;
        overBudget = true;
        return false;
    };
    // The reading of one CSV file: its own limits, and no more rows than the cells the folder has
    // left allow.
    const auto readingOf = [&](const FileLimits& file, qsizetype columns,
                               const std::optional<QStringList>& kept) {
        CSV::Reading reading;
        reading.maxRows =
            std::min<qint64>(file.rows, std::max<qint64>(limits.folder.cells - folderCells, 0) / columns);
        reading.maxColumns = maxCSVColumns;
        reading.keptHeaders = kept;
        return reading;
    };
    // The message of a file refused for its rows: the folder's when the folder's budget was the
    // lower limit.
    const auto parseMessage = [&](const CSV::ParseError& error, const FileLimits& file) {
        if (error.kind == CSV::ParseError::Kind::tooManyRows && error.rows < file.rows) {
            overBudget = true;
            return folderTooManyCellsMessage(limits.folder.cells);
        }
        return error.text();
    };

    qint64 readDone = 0;
    QString studentsText;
    for (const QString& name : names) {
        if (overBudget)
            break;
        const qint64 step = readShare * (names.indexOf(name) + 1) / names.size() - readDone;
        readDone += step;
        const auto stepDone = qScopeGuard([&] { advance(meter, step); });
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path)) {
            out.readErrors.append(name + u": file is missing.");
            continue;
        }
        const bool isStudents = name == studentsFileName;
        const FileLimits fileLimits = isStudents ? limits.students : limits.table;
        const auto text = readUtf8TextFile(path, fileLimits.bytes);
        if (!text) {
            out.readErrors.append(name + u": " + text.error());
            continue;
        }
        if (!withinFolder(utf8Length(*text), 0))
            break;
        const BundleTableProtocol* table = nullptr;
        for (const auto& t : backupTableList()) {
            if (t->fileName() == name)
                table = t.get();
        }
        // "students.csv" is read twice: once to judge the file and its headers, keeping no cells,
        // then by the students preview, which keeps the cells of its columns.
        const qsizetype columns = csvColumnCount(name);
        auto parsed =
            CSV::parse(*text, readingOf(fileLimits, columns, isStudents ? noCells : table->headers()));
        if (!parsed) {
            const QString message = parseMessage(parsed.error(), fileLimits);
            out.readErrors.append(overBudget ? message : name + u": " + message);
            continue;
        }
        if (!withinFolder(0, qint64(parsed->rows.size()) * columns))
            break;
        if (!isStudents) {
            out.tables.insert(name, std::move(*parsed));
            continue;
        }
        if (const QStringList missing = missingStudentColumns(*parsed); !missing.isEmpty())
            out.readErrors.append(name + u": missing columns: " + missing.join(QStringLiteral(", ")) + u'.');
        const qsizetype studentRows = parsed->rows.size();
        *parsed = CSV::Table();
        studentsText = *text;
        auto students = previewStudentImport(studentsText, &context, true, nullptr, studentRows);
        if (!students) {
            out.readErrors.append(name + u": " + students.error().text());
            continue;
        }
        using Action = StudentImportRow::Action;
        // Listed for the first rows that have them, as a table file's row errors are; the other
        // rows are counted.
        RowErrorListing listing;
        for (const StudentImportRow& row : students->rows) {
            // The cell itself decides: an invalid row keeps no local id even when its Orvane ID is
            // sound, and its own messages say what else is wrong with it.
            const bool noID = !CSV::parseID(row.values.view(orvaneIDHeader));
            const bool otherStudent = (row.action == Action::update || row.action == Action::unchanged) &&
                                      (!row.localID || *row.localID != row.studentID);
            if (!noID && !otherStudent)
                continue;
            if (!listing.listsNext())
                continue;
            const QString place = QStringLiteral("%1, row %2: ").arg(name).arg(row.rowNumber);
            if (noID)
                out.readErrors.append(place + u"a valid Orvane ID is required.");
            // The student matched by its Microsoft ID may hold an id the load could not read.
            const Student* matched = otherStudent && context.hasUnreadableFields()
                                         ? context.find<Student>(row.studentID)
                                         : nullptr;
            if (matched && context.unreadableFields(matched).contains(QByteArrayLiteral("id")))
                out.readErrors.append(
                    place + unreadableIDRestoreMessage(u"Student " + CSV::quoted(matched->fullName()),
                                                       orvaneIDHeader));
            else if (otherStudent)
                out.readErrors.append(place + u"Orvane ID does not match the existing student.");
        }
        if (std::optional<QString> unlisted = listing.unlistedMessage())
            out.readErrors.append(name + u": " + *unlisted);
        // A student added while one in the store has an id the load could not read may be that
        // student, who would then be there twice.
        if (students->count(Action::add) > 0 && context.hasUnreadableFields()) {
            for (const Student* s : context.fetchOrEmpty<Student>()) {
                if (context.unreadableFields(s).contains(QByteArrayLiteral("id"))) {
                    out.readErrors.append(
                        name + u": " +
                        unreadableIDRestoreMessage(u"Student " + CSV::quoted(s->fullName()), orvaneIDHeader));
                    break;
                }
            }
        }
        out.students = std::move(*students);
    }
    if (overBudget) {
        // Nothing more is read or checked: the folder cannot be imported as it is.
        advance(meter, readShare + checkShare - readDone);
        return out;
    }

    if (QFileInfo::exists(calendarPath)) {
        const auto bytes = readOutsideFile(calendarPath, maxCalendarFileBytes);
        if (!bytes) {
            out.readErrors.append(calendarFileName + u": " + bytes.error().text());
        } else if (withinFolder(bytes->size(), 0)) {
            auto events = decodeCalendar(*bytes);
            if (events)
                out.calendarEvents = std::move(*events);
            else
                out.readErrors.append(calendarFileName + u": " + events.error());
        }
    }
    if (overBudget) {
        advance(meter, checkShare);
        return out;
    }

    if (out.students)
        registerIncomingStudents(*out.students, resolver);
    qint64 rows = 0;
    for (const auto& table : backupTableList()) {
        if (const auto it = out.tables.constFind(table->fileName()); it != out.tables.cend()) {
            table->registerIncomingIDs(*it, resolver);
            rows += it->rows.size();
        }
    }
    qint64 checked = 0;
    qint64 reported = 0;
    for (const auto& table : backupTableList()) {
        if (const auto it = out.tables.constFind(table->fileName()); it != out.tables.cend()) {
            out.files.append(table->preview(*it, resolver));
            checked += it->rows.size();
            const qint64 due = rows > 0 ? checkShare * checked / rows : 0;
            advance(meter, due - reported);
            reported = due;
        }
    }
    advance(meter, checkShare - reported);
    return out;
}

Result<QString, BackupImportError> apply(Preview& preview, ModelContext& context, const QDateTime& now,
                                         const CalendarStore& calendar, ProgressMeter* meter)
{
    if (preview.applied)
        return fail(BackupImportError{alreadyAppliedMessage});
    if (!preview.canApply())
        return fail(BackupImportError{unresolvedErrorsMessage});

    // Progress: the students twice (deciding, writing), every table row once (a long one for as
    // much as it takes), and the save as much as half the rows.
    qint64 tableRows = 0;
    for (const CSV::Table& t : std::as_const(preview.tables))
        tableRows += applyUnits(t);
    const qint64 studentRows = preview.students->rows.size();
    const qint64 saveShare = (tableRows + studentRows) / 2 + 1;
    if (meter)
        meter->setTotal(2 * studentRows + tableRows + saveShare);

    QStringList summary;
    auto students = applyStudentImport(*preview.students, context, now, meter);
    if (!students)
        return fail(BackupImportError{students.error()});
    summary.append(
        QStringLiteral("Students: %1 added, %2 updated").arg(students->added).arg(students->updated));

    // Built after the students were applied: it sees the students just inserted.
    RecordResolver resolver(&context);
    for (const auto& table : backupTableList()) {
        const auto it = preview.tables.constFind(table->fileName());
        if (it == preview.tables.cend())
            continue;
        auto applied = table->apply(*it, resolver, context, now, meter);
        if (!applied)
            return fail(applied.error());
        summary.append(QStringLiteral("%1: %2 applied").arg(table->fileName()).arg(*applied));
    }

    if (auto saved = context.save(); !saved)
        return fail(BackupImportError{saved.error().text()});
    preview.applied = true;
    advance(meter, saveShare);

    if (preview.calendarEvents) {
        const QList<AcademicEvent> stored = calendar.load ? calendar.load() : QList<AcademicEvent>();
        QSet<QUuid> known;
        for (const AcademicEvent& e : stored)
            known.insert(e.id);
        QList<AcademicEvent> merged = stored;
        qsizetype added = 0;
        for (const AcademicEvent& e : std::as_const(*preview.calendarEvents)) {
            if (!known.contains(e.id)) {
                merged.append(e);
                ++added;
            }
        }
        const Result<void, QString> savedCalendar =
            calendar.save ? calendar.save(merged)
                          : Result<void, QString>(fail(QStringLiteral("No calendar store.")));
        if (savedCalendar)
            summary.append(
                QStringLiteral("Academic calendar: %1 added; existing events preserved").arg(added));
        else
            summary.append(u"Academic calendar not saved: " + savedCalendar.error() +
                           u" The records above were imported.");
    }
    return summary.join(u'\n');
}

} // namespace BackupBundle
