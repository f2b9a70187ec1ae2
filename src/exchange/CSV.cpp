#include "exchange/CSV.h"

#include "exchange/CellCodecs.h"

#include <QByteArray>

#include <algorithm>

namespace CSV {

QString ParseError::text() const
{
    switch (kind) {
    case Kind::duplicateHeader:
        return u"The column \u201C" + header + u"\u201D appears more than once.";
    case Kind::empty:
        return QStringLiteral("The file has no header row.");
    case Kind::unterminatedQuote:
        return QStringLiteral("The file has an unterminated quoted field.");
    }
    return {};
}

struct RowAccess {
    using Keys = Row::Keys;

    static std::shared_ptr<const Keys> makeKeys(QStringList names)
    {
        auto keys = std::make_shared<Keys>();
        keys->index.reserve(names.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            keys->index.insert(names.at(i), i);
        keys->names = std::move(names);
        return keys;
    }

    static Row make(std::shared_ptr<const Keys> keys, QStringList cells)
    {
        Row row;
        row.m_cells = std::move(cells);
        row.m_cells.resize(keys->names.size());
        row.m_keys = std::move(keys);
        return row;
    }

    static void setKeys(Row& row, std::shared_ptr<const Keys> keys) { row.m_keys = std::move(keys); }
    static const std::shared_ptr<const Keys>& keys(const Row& row) { return row.m_keys; }
};

namespace {

// The positions of the non-empty headers, and whether that is every position.
struct KeyLayout {
    QList<qsizetype> positions;
    bool everyPosition = true;
};

KeyLayout keyLayout(const QStringList& headers)
{
    KeyLayout layout;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (headers.at(i).isEmpty())
            layout.everyPosition = false;
        else
            layout.positions.append(i);
    }
    return layout;
}

QStringList nonEmpty(const QStringList& headers)
{
    QStringList names;
    for (const QString& h : headers) {
        if (!h.isEmpty())
            names.append(h);
    }
    return names;
}

Row keyed(const std::shared_ptr<const RowAccess::Keys>& keys, const KeyLayout& layout, QStringList cells)
{
    if (layout.everyPosition)
        return RowAccess::make(keys, std::move(cells));
    QStringList picked;
    picked.reserve(layout.positions.size());
    for (qsizetype p : layout.positions)
        picked.append(p < cells.size() ? cells.at(p) : QString());
    return RowAccess::make(keys, std::move(picked));
}

bool isSpecial(char16_t c)
{
    return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
}

} // namespace

Row::Row(const QStringList& keys, QStringList cells)
{
    *this = RowAccess::make(RowAccess::makeKeys(keys), std::move(cells));
}

QStringList Row::keys() const
{
    return m_keys ? m_keys->names : QStringList();
}

bool Row::contains(const QString& header) const
{
    return m_keys && m_keys->index.contains(header);
}

QString Row::value(const QString& header) const
{
    return find(header).value_or(QString());
}

std::optional<QString> Row::find(const QString& header) const
{
    if (!m_keys)
        return std::nullopt;
    const auto it = m_keys->index.constFind(header);
    if (it == m_keys->index.cend())
        return std::nullopt;
    return m_cells.at(*it);
}

QHash<QString, QString> Row::toHash() const
{
    QHash<QString, QString> hash;
    if (!m_keys)
        return hash;
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        hash.insert(m_keys->names.at(i), m_cells.at(i));
    return hash;
}

bool operator==(const Row& a, const Row& b)
{
    if (a.size() != b.size())
        return false;
    if (a.m_keys == b.m_keys || (a.m_keys && b.m_keys && a.m_keys->names == b.m_keys->names))
        return a.m_cells == b.m_cells;
    for (qsizetype i = 0; i < a.m_cells.size(); ++i) {
        const std::optional<QString> other = b.find(a.m_keys->names.at(i));
        if (!other || *other != a.m_cells.at(i))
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
    const auto keys = RowAccess::makeKeys(nonEmpty(headers));
    for (Row& row : rows)
        RowAccess::setKeys(row, keys);
    return true;
}

Result<QList<QStringList>, ParseError> parseRows(QStringView text)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // Cells are split at code units: every character that matters here is ASCII, and no
    // code unit of a surrogate pair is, so this walks the text exactly as by scalars.
    auto endField = [&] {
        row.append(std::move(field));
        field = QString();
    };
    auto endRow = [&] {
        endField();
        // A row of exactly one empty field is a blank line: dropped wherever it stands.
        if (row.size() != 1 || !row.constFirst().isEmpty()) {
            const qsizetype width = row.size();
            rows.append(std::move(row));
            row = QStringList();
            row.reserve(width);
        } else {
            row.clear();
        }
    };
    const auto unterminated = [] { return fail(ParseError{ParseError::Kind::unterminatedQuote, {}}); };

    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i];
        switch (c) {
        case u',':
            endField();
            ++i;
            break;
        case u'\n':
            endRow();
            ++i;
            break;
        case u'\r':
            endRow();
            ++i;
            if (i < n && s[i] == u'\n')
                ++i;
            break;
        case u'"': {
            if (i == n - 1)
                return unterminated();
            ++i;
            // Inside quotes: everything up to the next quote is taken literally.
            for (;;) {
                const char16_t* q = std::find(s + i, s + n, u'"');
                const qsizetype j = q - s;
                if (j == n)
                    return unterminated();
                field.append(QStringView(s + i, j - i));
                if (j == n - 1) {
                    i = n;
                    break;
                }
                if (s[j + 1] == u'"') {
                    field.append(u'"');
                    if (j + 1 == n - 1)
                        return unterminated();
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
            while (j < n && !isSpecial(s[j]))
                ++j;
            if (field.isEmpty())
                field = QString(reinterpret_cast<const QChar*>(s + i), j - i);
            else
                field.append(QStringView(s + i, j - i));
            i = j;
            break;
        }
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

Row keyedRow(const QStringList& headers, QStringList cells)
{
    return keyed(RowAccess::makeKeys(nonEmpty(headers)), keyLayout(headers), std::move(cells));
}

Result<Table, ParseError> parse(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    auto parsed = parseRows(text);
    if (!parsed)
        return fail(parsed.error());
    QList<QStringList>& rows = *parsed;
    if (rows.isEmpty())
        return fail(ParseError{ParseError::Kind::empty, {}});

    Table table;
    table.headers.reserve(rows.constFirst().size());
    for (const QString& cell : std::as_const(rows.constFirst()))
        table.headers.append(trimmedSpaces(cell));
    QSet<QString> seen;
    for (const QString& header : std::as_const(table.headers)) {
        if (header.isEmpty())
            continue;
        if (seen.contains(header))
            return fail(ParseError{ParseError::Kind::duplicateHeader, header});
        seen.insert(header);
    }

    const auto keys = RowAccess::makeKeys(nonEmpty(table.headers));
    const KeyLayout layout = keyLayout(table.headers);
    table.rows.reserve(rows.size() - 1);
    for (qsizetype r = 1; r < rows.size(); ++r)
        table.rows.append(keyed(keys, layout, std::move(rows[r])));
    return table;
}

namespace {

bool needsQuotes(const QString& cell)
{
    return std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return isSpecial(c.unicode()); });
}

void appendRow(QString& out, const QStringList& cells)
{
    bool first = true;
    for (const QString& cell : cells) {
        if (!first)
            out += u',';
        first = false;
        if (!needsQuotes(cell)) {
            out += cell;
            continue;
        }
        out += u'"';
        qsizetype from = 0;
        for (qsizetype q = cell.indexOf(u'"'); q >= 0; q = cell.indexOf(u'"', from)) {
            out += QStringView(cell).mid(from, q + 1 - from);
            out += u'"';
            from = q + 1;
        }
        out += QStringView(cell).mid(from);
        out += u'"';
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

} // namespace CSV

char* toString(const CSV::ParseError& error)
{
    return qstrdup(error.text().toUtf8().constData());
}
