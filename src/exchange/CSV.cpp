#include "exchange/CSV.h"

#include "exchange/CellCodecs.h"
#include "model/TextRules.h"

#include <QByteArray>
#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

namespace CSV {

QString rowCountText(qsizetype rows)
{
    return displayLocale().toString(qlonglong(rows)) + (rows == 1 ? u" row" : u" rows");
}

QString columnCountText(qsizetype columns)
{
    return displayLocale().toString(qlonglong(columns)) + (columns == 1 ? u" column" : u" columns");
}

QString ParseError::text() const
{
    switch (kind) {
    case Kind::duplicateHeader:
        return u"The column " + quoted(header) + u" appears more than once.";
    case Kind::empty:
        return QStringLiteral("The file has no header row.");
    case Kind::unterminatedQuote:
        return QStringLiteral("The file has an unterminated quoted field.");
    case Kind::tooManyRows:
        return QStringLiteral("The file has more than %1, the most that are imported from it.")
            .arg(rowCountText(rows));
    case Kind::tooManyColumns:
        return QStringLiteral("The file has more than %1, the most that are imported from it.")
            .arg(columnCountText(columns));
    }
    return {};
}

// A cell: a stretch of the source text, or (begin < 0) of the side text, which holds the cells
// that are not one plain stretch of the source (quotes taken out, quoted parts joined).
struct Span {
    qsizetype begin = 0;
    qsizetype length = 0;
};

struct Row::Keys {
    QStringList names;
    QHash<QString, qsizetype> index;
};

// A span kept in half the room, for texts (and side texts) shorter than 2^31 code units: every
// file read is far shorter. A table keeps one span for every cell of every row, so this halves
// the largest part of a parsed table besides its text.
struct NarrowSpan {
    qint32 begin = 0;
    qint32 length = 0;
};

struct Row::Storage {
    QString text;
    QString side;
    // Every row's cells, row after row: narrow unless the texts are too long for it.
    bool wide = false;
    std::vector<NarrowSpan> narrowSpans;
    std::vector<Span> wideSpans;

    static bool fitsNarrow(qsizetype length) { return length < std::numeric_limits<qint32>::max(); }

    // Chooses the kind of span for texts of at most this many code units in all.
    void prepare(qsizetype longestText) { wide = !fitsNarrow(longestText); }
    qsizetype spanCount() const { return qsizetype(wide ? wideSpans.size() : narrowSpans.size()); }
    void push(const Span& span)
    {
        if (wide)
            wideSpans.push_back(span);
        else
            narrowSpans.push_back({qint32(span.begin), qint32(span.length)});
    }
    // Gives back the room that growing the span list left over.
    void shrink()
    {
        narrowSpans.shrink_to_fit();
        wideSpans.shrink_to_fit();
    }
    Span span(qsizetype index) const
    {
        if (wide)
            return wideSpans[size_t(index)];
        const NarrowSpan& n = narrowSpans[size_t(index)];
        return {n.begin, n.length};
    }

    QStringView view(const Span& span) const
    {
        if (span.begin >= 0)
            return QStringView(text).mid(span.begin, span.length);
        return QStringView(side).mid(-span.begin - 1, span.length);
    }
};

struct RowAccess {
    using Keys = Row::Keys;
    using Storage = Row::Storage;

    static std::shared_ptr<const Keys> makeKeys(QStringList names)
    {
        auto keys = std::make_shared<Keys>();
        keys->index.reserve(names.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            keys->index.insert(names.at(i), i);
        keys->names = std::move(names);
        return keys;
    }

    static Row make(std::shared_ptr<const Keys> keys, std::shared_ptr<const Storage> storage, qsizetype first)
    {
        Row row;
        row.m_count = keys->names.size();
        row.m_keys = std::move(keys);
        row.m_storage = std::move(storage);
        row.m_first = first;
        return row;
    }

    static void setKeys(Row& row, std::shared_ptr<const Keys> keys) { row.m_keys = std::move(keys); }
};

namespace {

using Keys = RowAccess::Keys;
using Storage = RowAccess::Storage;

QStringList nonEmpty(const QStringList& headers)
{
    QStringList names;
    for (const QString& h : headers) {
        if (!h.isEmpty())
            names.append(h);
    }
    return names;
}

// The positions of the non-empty headers.
QList<qsizetype> keyPositions(const QStringList& headers)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (!headers.at(i).isEmpty())
            positions.append(i);
    }
    return positions;
}

bool isSpecial(char16_t c)
{
    return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
}

// Which fields of a row scan() keeps: the positions below width are handed to onRow, each the
// field's span when keep is null or marks it, else the empty span; the fields past width are only
// counted. A field that is not kept costs nothing, however long.
struct FieldFilter {
    qsizetype width = std::numeric_limits<qsizetype>::max();
    const std::vector<char>* keep = nullptr;

    bool keeps(qsizetype position) const { return position < width && (!keep || (*keep)[size_t(position)]); }
};

// Walks the text from `from` and hands every row that is not blank (one empty field) to onRow
// as the spans of its fields (as filter says, which onRow may change for the rows after) and the
// number of its fields, until onRow returns false. Cells are split at code units: every character
// that matters is ASCII, and no code unit of a surrogate pair is, so this walks the text exactly
// as by scalars. Kept fields that are not one plain stretch of the text are built in side.
template<typename OnRow>
bool scan(const QString& source, qsizetype from, QString& side, const FieldFilter& filter, OnRow&& onRow)
{
    const auto* s = reinterpret_cast<const char16_t*>(source.constData());
    const qsizetype n = source.size();
    std::vector<Span> fields;
    Span field;
    qsizetype fieldIndex = 0; // the position of the field being read in its row
    bool keeping = filter.keeps(0);
    bool fieldEmpty = true;
    bool inSide = false;

    auto append = [&](qsizetype a, qsizetype b) {
        if (a == b)
            return;
        if (!keeping) {
            fieldEmpty = false;
            return;
        }
        if (fieldEmpty) {
            field = {a, b - a};
            fieldEmpty = false;
            inSide = false;
            return;
        }
        if (!inSide && field.begin + field.length == a) {
            field.length += b - a;
            return;
        }
        if (!inSide) {
            const qsizetype at = side.size();
            side.append(QStringView(s + field.begin, field.length));
            field.begin = -at - 1;
            inSide = true;
        }
        side.append(QStringView(s + a, b - a));
        field.length += b - a;
    };
    auto endField = [&] {
        if (fieldIndex < filter.width)
            fields.push_back(fieldEmpty || !keeping ? Span{} : field);
        ++fieldIndex;
        keeping = filter.keeps(fieldIndex);
        fieldEmpty = true;
    };
    // False once onRow asked to stop.
    auto endRow = [&] {
        const bool blank = fieldIndex == 0 && fieldEmpty;
        endField();
        const bool more = blank || onRow(std::as_const(fields), fieldIndex);
        fields.clear();
        fieldIndex = 0;
        keeping = filter.keeps(0);
        return more;
    };

    qsizetype i = from;
    while (i < n) {
        switch (s[i]) {
        case u',':
            endField();
            ++i;
            break;
        case u'\n':
            if (!endRow())
                return true;
            ++i;
            break;
        case u'\r':
            if (!endRow())
                return true;
            ++i;
            if (i < n && s[i] == u'\n')
                ++i;
            break;
        case u'"': {
            if (i == n - 1)
                return false;
            ++i;
            // Inside quotes: everything up to the next quote is taken literally.
            for (;;) {
                const qsizetype j = std::find(s + i, s + n, u'"') - s;
                if (j == n)
                    return false;
                append(i, j);
                if (j == n - 1) {
                    i = n;
                    break;
                }
                if (s[j + 1] == u'"') {
                    append(j, j + 1);
                    if (j + 1 == n - 1)
                        return false;
                    i = j + 2;
                    continue;
                }
                i = j + 1; // the quote closes; what follows is read outside quotes
                break;
            }
            break;
        }
        default: {
            qsizetype j = i + 1;
            while (j < n && (s[j] > u',' || !isSpecial(s[j])))
                ++j;
            append(i, j);
            i = j;
            break;
        }
        }
    }
    if (!fieldEmpty || fieldIndex > 0)
        endRow();
    return true;
}

ParseError unterminatedQuote()
{
    return {ParseError::Kind::unterminatedQuote, {}};
}

} // namespace

Row::Row(const QStringList& keys, const QStringList& cells)
{
    auto storage = std::make_shared<Storage>();
    qsizetype length = 0;
    for (qsizetype i = 0; i < keys.size(); ++i)
        length += cells.value(i).size();
    storage->prepare(length);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString cell = cells.value(i);
        storage->push({-storage->side.size() - 1, cell.size()});
        storage->side += cell;
    }
    *this = RowAccess::make(RowAccess::makeKeys(keys), std::move(storage), 0);
}

QStringList Row::keys() const
{
    return m_keys ? m_keys->names : QStringList();
}

bool Row::contains(const QString& header) const
{
    return m_keys && m_keys->index.contains(header);
}

QStringView Row::view(const QString& header) const
{
    return find(header).value_or(QStringView());
}

std::optional<QStringView> Row::find(const QString& header) const
{
    if (!m_keys)
        return std::nullopt;
    const auto it = m_keys->index.constFind(header);
    if (it == m_keys->index.cend())
        return std::nullopt;
    return cell(*it);
}

QStringView Row::cell(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < m_count);
    return m_storage->view(m_storage->span(m_first + index));
}

QStringList Row::cells() const
{
    QStringList list;
    list.reserve(m_count);
    for (qsizetype i = 0; i < m_count; ++i)
        list.append(cell(i).toString());
    return list;
}

QHash<QString, QString> Row::toHash() const
{
    QHash<QString, QString> hash;
    for (qsizetype i = 0; i < m_count; ++i)
        hash.insert(m_keys->names.at(i), cell(i).toString());
    return hash;
}

bool operator==(const Row& a, const Row& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const std::optional<QStringView> other = b.find(a.m_keys->names.at(i));
        if (!other || *other != a.cell(i))
            return false;
    }
    return true;
}

bool Table::renameHeader(const QString& from, const QString& to)
{
    const qsizetype at = from.isEmpty() ? -1 : headers.indexOf(from);
    if (at < 0 || to.isEmpty() || headers.contains(to))
        return false;
    headers[at] = to;
    // The rows share one key list: the header's cells are renamed when the rows kept them.
    if (rows.isEmpty())
        return true;
    QStringList names = rows.constFirst().keys();
    const qsizetype key = names.indexOf(from);
    if (key < 0)
        return true;
    names[key] = to;
    const auto keys = RowAccess::makeKeys(std::move(names));
    for (Row& row : rows)
        RowAccess::setKeys(row, keys);
    return true;
}

Result<QList<QStringList>, ParseError> parseRows(QStringView text)
{
    const QString source = text.toString();
    QString side;
    QList<QStringList> rows;
    const bool complete =
        scan(source, 0, side, FieldFilter{}, [&](const std::vector<Span>& fields, qsizetype) {
            QStringList row;
            row.reserve(qsizetype(fields.size()));
            for (const Span& span : fields)
                row.append(span.begin >= 0 ? source.mid(span.begin, span.length)
                                           : side.mid(-span.begin - 1, span.length));
            rows.append(std::move(row));
            return true;
        });
    if (!complete)
        return fail(unterminatedQuote());
    return rows;
}

Row keyedRow(const QStringList& headers, const QStringList& cells)
{
    QStringList picked;
    for (qsizetype p : keyPositions(headers))
        picked.append(cells.value(p));
    return Row(nonEmpty(headers), picked);
}

Result<Table, ParseError> parse(QStringView text, qsizetype maxRows)
{
    return parse(text.toString(), maxRows);
}

Result<Table, ParseError> parse(const QString& text, qsizetype maxRows)
{
    Reading reading;
    reading.maxRows = maxRows;
    return parse(text, reading);
}

Result<Table, ParseError> parse(const QString& text, const Reading& reading)
{
    auto storage = std::make_shared<Storage>();
    storage->text = text;
    const qsizetype from = text.startsWith(QChar(0xFEFF)) ? 1 : 0;

    Table table;
    bool haveHeader = false;
    bool tooManyRows = false;
    bool tooManyColumns = false;
    std::shared_ptr<const Keys> keys;
    QList<qsizetype> positions; // of the kept cells
    std::vector<char> kept;     // by position, up to the last kept one
    // The header row is read whole, up to one cell past the limit.
    FieldFilter filter;
    if (reading.maxColumns < unlimitedColumns)
        filter.width = reading.maxColumns + 1;
    // The side text never holds more than the text: each of its characters is copied from it
    // once.
    storage->prepare(text.size());
    const auto onRow = [&](const std::vector<Span>& fields, qsizetype count) {
        if (!haveHeader) {
            haveHeader = true;
            if (count > reading.maxColumns) {
                tooManyColumns = true;
                return false;
            }
            for (const Span& span : fields)
                table.headers.append(trimmedSpaces(storage->view(span)));
            QStringList names;
            for (qsizetype i = 0; i < table.headers.size(); ++i) {
                const QString& header = table.headers.at(i);
                if (header.isEmpty() || (reading.keptHeaders && !reading.keptHeaders->contains(header)))
                    continue;
                positions.append(i);
                names.append(header);
            }
            keys = RowAccess::makeKeys(std::move(names));
            // Data rows: only the kept positions are stored; cells past the last are not held.
            kept.assign(size_t(positions.isEmpty() ? 0 : positions.constLast() + 1), 0);
            for (qsizetype p : std::as_const(positions))
                kept[size_t(p)] = 1;
            filter.width = qsizetype(kept.size());
            filter.keep = &kept;
            return true;
        }
        if (table.rows.size() == reading.maxRows) {
            tooManyRows = true;
            return false;
        }
        const qsizetype first = storage->spanCount();
        for (qsizetype p : std::as_const(positions))
            storage->push(p < qsizetype(fields.size()) ? fields[size_t(p)] : Span{});
        table.rows.append(RowAccess::make(keys, storage, first));
        return true;
    };
    const bool complete = scan(storage->text, from, storage->side, filter, onRow);
    if (!complete)
        return fail(unterminatedQuote());
    if (tooManyColumns)
        return fail(ParseError{ParseError::Kind::tooManyColumns, {}, 0, reading.maxColumns});
    if (tooManyRows)
        return fail(ParseError{ParseError::Kind::tooManyRows, {}, reading.maxRows});
    if (!haveHeader)
        return fail(ParseError{ParseError::Kind::empty, {}});
    // The table is held through a preview and its apply: no room is kept for rows to come.
    storage->shrink();
    table.rows.squeeze();

    QSet<QString> seen;
    for (const QString& header : std::as_const(table.headers)) {
        if (header.isEmpty())
            continue;
        if (seen.contains(header))
            return fail(ParseError{ParseError::Kind::duplicateHeader, header});
        seen.insert(header);
    }
    return table;
}

namespace {

// Appends the cell as written and returns the number of UTF-8 bytes appended.
qint64 appendCell(QString& out, QStringView cell)
{
    // One pass: whether the cell needs quotes, its length in UTF-8 and its quotes to double.
    bool special = false;
    qint64 bytes = 0;
    qsizetype quotes = 0;
    for (const QChar ch : cell) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            ++bytes;
            if (u <= u',' && isSpecial(u)) {
                special = true;
                quotes += u == u'"';
            }
        } else {
            // A surrogate pair is four bytes, two for each of its code units.
            bytes += u < 0x800 || QChar::isSurrogate(u) ? 2 : 3;
        }
    }
    if (!special) {
        out += cell;
        return bytes;
    }
    out += u'"';
    qsizetype from = 0;
    for (qsizetype q = quotes ? cell.indexOf(u'"') : -1; q >= 0; q = cell.indexOf(u'"', from)) {
        out += cell.mid(from, q + 1 - from);
        out += u'"';
        from = q + 1;
    }
    out += cell.mid(from);
    out += u'"';
    return bytes + quotes + 2;
}

void appendRow(QString& out, const QStringList& cells)
{
    bool first = true;
    for (const QString& cell : cells) {
        if (!first)
            out += u',';
        first = false;
        appendCell(out, cell);
    }
    out += QStringLiteral("\r\n");
}

qsizetype plainLength(const QStringList& cells)
{
    qsizetype length = cells.size() + 2; // separators, CR LF
    for (const QString& cell : cells)
        length += cell.size() + 2; // a pair of quotes on occasion
    return length;
}

} // namespace

QString write(const QStringList& headers, const QList<QStringList>& rows)
{
    qsizetype length = plainLength(headers);
    for (const QStringList& row : rows)
        length += plainLength(row);
    QString out;
    out.reserve(length);
    appendRow(out, headers);
    for (const QStringList& row : rows)
        appendRow(out, row);
    return out;
}

Writer::Writer(const QStringList& headers, qsizetype expectedLength)
{
    m_text.reserve(expectedLength);
    if (headers.isEmpty())
        return;
    m_hasHeader = true;
    for (const QString& header : headers)
        cell(header);
    endRow();
}

void Writer::cell(QStringView text)
{
    if (m_cellsInRow++ > 0) {
        m_text += u',';
        ++m_utf8Bytes;
    }
    m_utf8Bytes += appendCell(m_text, text);
}

void Writer::endRow()
{
    m_text += QStringLiteral("\r\n");
    m_utf8Bytes += 2;
    m_cellsInRow = 0;
    ++m_rows;
}

} // namespace CSV

char* toString(const CSV::ParseError& error)
{
    return qstrdup(error.text().toUtf8().constData());
}
