#pragma once

// CSV: the one CSV dialect of every file the application reads or writes.
//
// Writing always gives one form: cells joined by single commas; a cell is quoted (and its
// double quotes doubled) only when it holds a comma, a double quote, a CR or an LF; every row
// ends with CR LF; no byte-order mark. Reading is lenient: LF, CR LF and a lone CR end a row,
// one leading byte-order mark is dropped, a double quote opens quoting anywhere in a field,
// rows that hold one empty field (blank lines) are dropped, and the first remaining row is the
// header row, whose cells lose surrounding spaces, tabs and other space separators.
//
// Both work on text only; turning file bytes into text is Utf8Text.h. Pure functions, no state.

#include "model/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>

namespace CSV {

inline constexpr qsizetype unlimitedRows = std::numeric_limits<qsizetype>::max() - 1;
inline constexpr qsizetype unlimitedColumns = std::numeric_limits<qsizetype>::max() - 1;

// Why a text could not be read as CSV; text() is the message shown to the user.
struct ParseError {
    enum class Kind {
        duplicateHeader,   // header: the repeated header, as trimmed
        empty,             // no row at all once blank rows are dropped
        unterminatedQuote, // a quoted field runs to the end of the text
        tooManyRows,       // more data rows than rows, the most read
        tooManyColumns,    // more header cells than columns, the most read
    };
    Kind kind = Kind::empty;
    QString header;
    qsizetype rows = 0;
    qsizetype columns = 0;

    QString text() const;
    friend bool operator==(const ParseError&, const ParseError&) = default;
};

// One data row: a dictionary from every non-empty header of its table to the row's cell (the
// empty text where the file's row was short). Rows of one table share their key list and the
// text they were read from; a cell is a view into that text (or into the unquoted copy of a
// cell whose quotes had to be taken out), so reading a file copies no cell. A view stays valid
// while any row of the table, or any copy of one, lives.
class Row {
public:
    Row() = default;
    // A row of a table with these keys (distinct, non-empty); cells[i] belongs to keys[i].
    // Missing cells are empty, surplus ones dropped. Mainly for tests and hand-built tables.
    Row(const QStringList& keys, const QStringList& cells);

    // The keys in header order.
    QStringList keys() const;
    qsizetype size() const { return m_count; }
    bool contains(const QString& header) const;
    // The cell under header; the empty text when the row has no such key.
    QStringView view(const QString& header) const;
    QString value(const QString& header) const { return view(header).toString(); }
    // The cell under header, or none when the row has no such key.
    std::optional<QStringView> find(const QString& header) const;
    // The cell at a key's position.
    QStringView cell(qsizetype index) const;
    // The cells in key order.
    QStringList cells() const;
    QHash<QString, QString> toHash() const;

    // Dictionary equality: same keys, same cells, whatever the key order.
    friend bool operator==(const Row& a, const Row& b);

private:
    friend struct RowAccess;
    struct Keys;
    struct Storage;
    std::shared_ptr<const Keys> m_keys;
    std::shared_ptr<const Storage> m_storage;
    qsizetype m_first = 0; // the row's first cell among the storage's cells
    qsizetype m_count = 0;
};

// A CSV text read with parse().
struct Table {
    // The header row's cells, trimmed, in file order; empty headers kept. No non-empty header
    // occurs twice.
    QStringList headers;
    // One per data row, in file order; each keyed by exactly the non-empty headers (or by those
    // of them that the reading kept), in header order.
    QList<Row> rows;

    bool hasHeader(const QString& header) const { return headers.contains(header); }
    // Renames a header in place, in the header list and in every row's keys. Returns false,
    // changing nothing, when from is not a non-empty header or to is empty or already a header.
    bool renameHeader(const QString& from, const QString& to);

    friend bool operator==(const Table&, const Table&) = default;
};

// What one reading takes from a text: its most rows and columns, and the columns whose cells the
// rows keep. A caller that uses a few known columns keeps only theirs, so that a file's other
// columns cost nothing however many rows they span: the rows are then keyed by the kept headers
// alone (the table's headers are still every header of the file).
struct Reading {
    qsizetype maxRows = unlimitedRows;
    // The most cells of the header row, empty ones included.
    qsizetype maxColumns = unlimitedColumns;
    // The (trimmed) headers whose cells the rows keep; every non-empty header when absent.
    std::optional<QStringList> keptHeaders;
};

// Reads a whole CSV text. Fails with unterminatedQuote, then tooManyColumns or tooManyRows, then
// empty, then duplicateHeader, in that order of checking; nothing partial is returned. Reading
// stops at a header row of more than maxColumns cells (tooManyColumns) and at the first data row
// past maxRows (tooManyRows); a quote left open before either is still unterminatedQuote. The
// rows share the text (a QString is shared without a copy; a view is copied once). Holds one cell
// position for each kept cell of each row, and never more of a row's cells than the header has.
Result<Table, ParseError> parse(const QString& text, const Reading& reading);
Result<Table, ParseError> parse(const QString& text, qsizetype maxRows = unlimitedRows);
Result<Table, ParseError> parse(QStringView text, qsizetype maxRows = unlimitedRows);

// A number of rows as messages write it: "1 row", "200,000 rows".
QString rowCountText(qsizetype rows);
// A number of columns likewise: "1 column", "1,000 columns".
QString columnCountText(qsizetype columns);

// The rows of a text as lists of cells, blank rows (one empty field) already dropped; fails
// only with unterminatedQuote.
Result<QList<QStringList>, ParseError> parseRows(QStringView text);

// The dictionary of one row under these headers: non-empty headers only.
Row keyedRow(const QStringList& headers, const QStringList& cells);

// The whole CSV text of a header row and data rows, each written with the cells it has.
// Ends with CR LF. Cannot fail.
QString write(const QStringList& headers, const QList<QStringList>& rows);

// A whole text as a Writer wrote it, with what it counted.
struct Written {
    QString text;
    qsizetype dataRows = 0;
    qint64 utf8Bytes = 0;
};

// The same text written a cell at a time, for large exports that need no row lists. It counts
// what it writes, so that an export can judge its file against the import's limits without
// reading it again.
class Writer {
public:
    // Starts with the header row (none when headers is empty); expectedLength reserves room for
    // the whole text.
    explicit Writer(const QStringList& headers, qsizetype expectedLength = 0);
    void cell(QStringView text);
    // Ends the row (CR LF).
    void endRow();
    // The text so far.
    QStringView text() const { return m_text; }
    QString take() { return std::move(m_text); }
    // The rows ended after the header row: the data rows parse() reads back, as long as no row
    // is a single empty cell (a blank line, which the reader drops).
    qsizetype dataRows() const { return m_rows - (m_hasHeader ? 1 : 0); }
    // The length of the text so far in UTF-8.
    qint64 utf8Bytes() const { return m_utf8Bytes; }

private:
    QString m_text;
    qsizetype m_cellsInRow = 0;
    qsizetype m_rows = 0;
    bool m_hasHeader = false;
    qint64 m_utf8Bytes = 0;
};

} // namespace CSV

char* toString(const CSV::ParseError& error);
