#pragma once

// One record table of the backup bundle as a CSV file, and the generic operations on it: export
// every record, register the ids a file is about to add, preview a file against the store, and
// apply it. Every file row is keyed by the record's id in an "ID" column, followed by the table's
// columns. A row whose id the store holds updates that record column by column; any other row
// creates a record with that id. Nothing is ever deleted, and a column the file lacks leaves its
// field as it is (or at the default of a new record).
//
// BundleTable<T> is the description of one table; BundleTableProtocol is what the bundle sees of
// it, so that one list holds the fifteen tables of different record types (backupTableList).

#include "exchange/CSV.h"
#include "exchange/CSVColumns.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/RowErrorListing.h"
#include "model/ModelContext.h"
#include "model/Result.h"
#include "model/TextRules.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The error of a bundle operation or of a table's apply; text() is the message shown.
struct BackupImportError {
    QString message;
    QString text() const { return message; }
    friend bool operator==(const BackupImportError&, const BackupImportError&) = default;
};

// The preview of one table file of a bundle.
struct BundleFilePreview {
    QString fileName;
    qsizetype rowCount = 0;  // data rows of the parsed file
    qsizetype additions = 0; // valid, first-seen rows whose id the store does not hold
    qsizetype updates = 0;   // valid, first-seen rows whose id the store holds
    // The missing-columns message first (when there is one), then the row messages in row order:
    // those of the first maxListedRowErrors rows with errors, then how many more there are.
    QStringList errors;
    friend bool operator==(const BundleFilePreview&, const BundleFilePreview&) = default;
};

class BundleTableProtocol {
public:
    virtual ~BundleTableProtocol() = default;

    virtual const QString& fileName() const = 0;
    // "ID" and the columns' headers, in file order: the cells a reading of the file keeps.
    virtual QStringList headers() const = 0;
    // The whole file: "ID" and the columns' headers, then one row per record sorted by id text,
    // with its rows and bytes as written. Fails with the store fetch's error, or naming the record
    // and field of a text longer than the import takes or a date the file cannot hold
    // (cellExportRefusal) or of a stored value that could not be read (unreadableFieldMessage).
    Result<CSV::Written, QString> exportCSV(ModelContext& context) const { return exportWork(context)(); }
    // The same in two steps: this call fetches the records, on the context's thread; the work it
    // returns writes the file from them and may run on any thread while nothing changes the
    // records (it only reads them), so that an export writes its files side by side.
    using ExportWork = std::function<Result<CSV::Written, QString>()>;
    virtual ExportWork exportWork(ModelContext& context) const = 0;
    // Registers the id of every row whose "ID" is a valid id as incoming (tables that link others).
    virtual void registerIncomingIDs(const CSV::Table& file, RecordResolver& resolver) const = 0;
    // Counts and messages of a file against the store; changes nothing, never fails.
    virtual BundleFilePreview preview(const CSV::Table& file, RecordResolver& resolver) const = 0;
    // Creates or updates one record per row in context (unsaved) and returns the number of rows.
    // Fails at the first row with an error, with the file name and the row's messages; the rows
    // before it stay applied in the context. The meter counts each row's applyUnits.
    virtual Result<qsizetype, BackupImportError> apply(const CSV::Table& file, RecordResolver& resolver,
                                                       ModelContext& context, const QDateTime& now,
                                                       ProgressMeter* meter = nullptr) const = 0;
};

// What a row counts for in an apply's progress: one, and one more for every applyUnitChars
// characters of its cells, so that a row whose cells take long to apply (a requirement group
// listing a hundred thousand courses) moves the meter as far as the work it takes.
inline constexpr qsizetype applyUnitChars = 1'024;
inline qint64 applyUnits(const CSV::Row& row)
{
    qint64 chars = 0;
    for (qsizetype i = 0; i < row.size(); ++i)
        chars += row.cell(i).size();
    return 1 + chars / applyUnitChars;
}
inline qint64 applyUnits(const CSV::Table& file)
{
    qint64 units = 0;
    for (const CSV::Row& row : file.rows)
        units += applyUnits(row);
    return units;
}

// A check of a whole row beyond its cells, made fresh for each preview and each apply (so it may
// remember earlier rows). Returns the row's extra message, or none.
using BundleRowCheck = std::function<std::optional<QString>(const QUuid& id, const CSV::Row& row,
                                                            const RecordResolver& resolver)>;

template<typename T> class BundleTable final : public BundleTableProtocol {
public:
    struct Definition {
        QString fileName;
        QList<Column<T>> columns; // after "ID", in file order
        // A new record with the table's starting values; now is the moment of the apply.
        std::function<std::unique_ptr<T>(const QDateTime& now)> make;
        // Registers an id that a previewed file is about to add (or nothing).
        std::function<void(const QUuid&, RecordResolver&)> registerID;
        // Records a record that the apply has just inserted (or nothing).
        std::function<void(T*, RecordResolver&)> didInsert;
        // Headers an older file may lack without a message.
        QStringList optionalHeaders;
        // Builds the extra row check of one operation (or none).
        std::function<BundleRowCheck()> rowCheck;
        // How a message names a record: its kind and what the advisor knows it by
        // ("Course “VORN 5101” of student “Ada Lovelace”").
        std::function<QString(const T&)> label;
    };

    explicit BundleTable(Definition definition)
        : m_d(std::move(definition))
    {}

    const QString& fileName() const override { return m_d.fileName; }
    const QList<Column<T>>& columns() const { return m_d.columns; }

    // The records of the context by id (the first one fetched keeps an id); empty without a
    // context or when the fetch fails.
    static QHash<QUuid, T*> recordsByID(ModelContext* context)
    {
        QHash<QUuid, T*> out;
        if (!context)
            return out;
        const QList<T*> records = context->fetchOrEmpty<T>();
        out.reserve(records.size());
        for (T* r : records) {
            if (!out.contains(r->id()))
                out.insert(r->id(), r);
        }
        return out;
    }

    // A record of the context whose stored id could not be read (ModelContext::unreadableFields),
    // or nullptr. A file that adds records cannot be applied while there is one: the record may
    // be one of them, and would be there twice.
    static const T* recordWithUnreadableID(ModelContext* context)
    {
        if (!context || !context->hasUnreadableFields())
            return nullptr;
        for (const T* r : context->fetchOrEmpty<T>()) {
            if (context->unreadableFields(r).contains(QByteArrayLiteral("id")))
                return r;
        }
        return nullptr;
    }

    // Where a file's cells are: every row of a parsed table is keyed by the same headers in
    // order (the non-empty ones the reading kept), so a cell is found by its position, once for
    // all rows.
    struct Layout {
        qsizetype id = -1;                                     // the "ID" cell, or -1
        QList<std::pair<const Column<T>*, qsizetype>> columns; // the columns the file has
    };

    Layout layoutOf(const CSV::Table& file) const
    {
        QHash<QString, qsizetype> position;
        const QStringList keys = file.rows.isEmpty() ? QStringList() : file.rows.constFirst().keys();
        for (const QString& key : keys)
            position.insert(key, position.size());
        Layout layout;
        layout.id = position.value(idHeader(), -1);
        for (const Column<T>& c : m_d.columns) {
            if (const auto it = position.constFind(c.header); it != position.cend())
                layout.columns.append({&c, *it});
        }
        return layout;
    }

    static std::optional<QUuid> rowID(const CSV::Row& row, const Layout& layout)
    {
        return layout.id >= 0 ? CSV::parseID(row.cell(layout.id)) : std::nullopt;
    }

    // The messages of one row: "missing or invalid ID", then "<header>: <message>" for every
    // column of the file whose check refuses its cell, then the row check's message.
    QStringList rowErrors(const CSV::Row& row, const Layout& layout, const RecordResolver& resolver,
                          const BundleRowCheck& check = {}) const
    {
        QStringList errors;
        const std::optional<QUuid> id = rowID(row, layout);
        if (!id)
            errors.append(QStringLiteral("missing or invalid ID"));
        for (const auto& [column, index] : layout.columns) {
            if (const CSV::CheckMessage message = column->validate(row.cell(index), resolver))
                errors.append(column->header + u": " + *message);
        }
        if (id && errors.isEmpty() && check) {
            if (std::optional<QString> message = check(*id, row, resolver))
                errors.append(std::move(*message));
        }
        return errors;
    }

    QStringList headers() const override { return expectedHeaders(); }

    ExportWork exportWork(ModelContext& context) const override
    {
        auto fetched = context.fetch<T>();
        if (!fetched) {
            const QString error = fetched.error().text();
            return [error]() -> Result<CSV::Written, QString> { return fail(error); };
        }
        return [this, records = std::move(*fetched)] { return write(records); };
    }

    Result<CSV::Written, QString> write(const QList<T*>& records) const
    {
        // The rows are in ascending order of the id text. The upper-case text of an id orders as
        // its 128 bits read as one big-endian number, so the sort compares numbers; ids are
        // unique, so no two rows tie. The records are put in that order first and each row is
        // written once, into the file's text: a large table's text is never copied again.
        struct Keyed {
            quint64 high;
            quint64 low;
            const T* record;
        };
        std::vector<Keyed> order;
        order.reserve(size_t(records.size()));
        for (const T* record : records) {
            const QUuid& id = record->id();
            quint64 low = 0;
            for (int i = 0; i < 8; ++i)
                low = (low << 8) | id.data4[i];
            order.push_back({(quint64(id.data1) << 32) | (quint64(id.data2) << 16) | id.data3, low, record});
        }
        std::sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        });
        const qsizetype expected = qsizetype(records.size()) * (40 + 24 * m_d.columns.size()) + 512;
        CSV::Writer writer(expectedHeaders(), expected);
        for (size_t i = 0; i < order.size(); ++i) {
            // The records are read out of memory order: the one a few rows ahead is fetched
            // meanwhile.
            if (i + 8 < order.size())
                __builtin_prefetch(order[i + 8].record);
            const T& record = *order[i].record;
            if (std::optional<QString> unreadable = unreadableFieldMessage(record, idHeader(), m_d.columns,
                                                                           [&] { return m_d.label(record); }))
                return fail(std::move(*unreadable));
            writer.cell(uuidText(record.id()));
            for (const Column<T>& c : m_d.columns) {
                const QString cell = c.get(record);
                if (std::optional<QString> refused =
                        cellExportRefusal(c, record, cell, [&] { return m_d.label(record); }))
                    return fail(std::move(*refused));
                writer.cell(cell);
            }
            writer.endRow();
        }
        CSV::Written out;
        out.utf8Bytes = writer.utf8Bytes();
        out.dataRows = writer.dataRows();
        out.text = writer.take();
        return out;
    }

    void registerIncomingIDs(const CSV::Table& file, RecordResolver& resolver) const override
    {
        if (!m_d.registerID)
            return;
        const Layout layout = layoutOf(file);
        for (const CSV::Row& row : file.rows) {
            if (const std::optional<QUuid> id = rowID(row, layout))
                m_d.registerID(*id, resolver);
        }
    }

    BundleFilePreview preview(const CSV::Table& file, RecordResolver& resolver) const override
    {
        BundleFilePreview out;
        out.fileName = m_d.fileName;
        out.rowCount = file.rows.size();
        const QHash<QUuid, T*> stored = recordsByID(resolver.context());
        const BundleRowCheck check = m_d.rowCheck ? m_d.rowCheck() : BundleRowCheck();
        const Layout layout = layoutOf(file);
        QSet<QUuid> seen;
        QStringList rowMessages;
        RowErrorListing listing;
        const auto refuse = [&](QString message) {
            if (listing.listsNext())
                rowMessages.append(std::move(message));
        };
        for (qsizetype i = 0; i < file.rows.size(); ++i) {
            const CSV::Row& row = file.rows.at(i);
            const qsizetype number = i + 2;
            const QStringList errors = rowErrors(row, layout, resolver, check);
            if (!errors.isEmpty()) {
                refuse(QStringLiteral("Row %1: ").arg(number) + errors.join(QStringLiteral("; ")));
                continue;
            }
            const QUuid id = *rowID(row, layout);
            if (seen.contains(id)) {
                refuse(QStringLiteral("Row %1: duplicate ID ").arg(number) + uuidText(id));
                continue;
            }
            seen.insert(id);
            ++(stored.contains(id) ? out.updates : out.additions);
        }
        QStringList missing;
        for (const QString& header : expectedHeaders()) {
            if (!file.hasHeader(header) && !m_d.optionalHeaders.contains(header))
                missing.append(header);
        }
        if (!missing.isEmpty())
            out.errors.append(u"Columns not in file (left unchanged): " + missing.join(QStringLiteral(", ")));
        if (out.additions > 0) {
            if (const T* unreadable = recordWithUnreadableID(resolver.context()))
                out.errors.append(unreadableIDRestoreMessage(m_d.label(*unreadable), idHeader()));
        }
        out.errors.append(rowMessages);
        if (std::optional<QString> unlisted = listing.unlistedMessage())
            out.errors.append(std::move(*unlisted));
        return out;
    }

    Result<qsizetype, BackupImportError> apply(const CSV::Table& file, RecordResolver& resolver,
                                               ModelContext& context, const QDateTime& now,
                                               ProgressMeter* meter = nullptr) const override
    {
        QHash<QUuid, T*> records = recordsByID(&context);
        const BundleRowCheck check = m_d.rowCheck ? m_d.rowCheck() : BundleRowCheck();
        const Layout layout = layoutOf(file);
        const T* unreadableID = recordWithUnreadableID(&context);
        // A value the load could not read is written over with the file's, even one equal to
        // what is shown in its place.
        const bool writeAnyway = context.hasUnreadableFields();
        for (const CSV::Row& row : file.rows) {
            const QStringList errors = rowErrors(row, layout, resolver, check);
            if (!errors.isEmpty())
                return fail(BackupImportError{m_d.fileName + u": " + errors.join(QStringLiteral("; "))});
            const QUuid id = *rowID(row, layout);
            T* record = records.value(id, nullptr);
            if (!record && unreadableID)
                return fail(BackupImportError{
                    m_d.fileName + u": " + unreadableIDRestoreMessage(m_d.label(*unreadableID), idHeader())});
            if (!record) {
                std::unique_ptr<T> made = m_d.make(now);
                made->setId(id);
                record = context.insert(std::move(made));
                records.insert(id, record);
                if (m_d.didInsert)
                    m_d.didInsert(record, resolver);
            }
            for (const auto& [column, index] : layout.columns) {
                column->set(*record, row.cell(index), resolver);
                if (writeAnyway)
                    context.writeAtNextSave(record, column->field);
            }
            advance(meter, applyUnits(row));
        }
        return file.rows.size();
    }

    static const QString& idHeader()
    {
        static const QString header = QStringLiteral("ID");
        return header;
    }

private:
    QStringList expectedHeaders() const
    {
        QStringList out{idHeader()};
        for (const Column<T>& c : m_d.columns)
            out.append(c.header);
        return out;
    }

    Definition m_d;
};
