/*
 * Reads a JSON text forward through one cursor, m_at, kept between m_begin and m_end, with one
 * Level per open array or object and a flag for whether the top-level value has begun. Each public
 * read first calls open() to check that a value may stand here, then a scan helper consumes its
 * bytes. nextElement() and nextKey() consume separators and pop a level at its closing bracket.
 * skip() drives the same calls in a loop to check and drop a whole value. The first fail() freezes
 * the error, and every later call returns at once on hasError().
 */
#include "model/JsonReader.h"

#include "model/Utf8Validation.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <cstring>

namespace {

bool isSpace(char c)
{
    // Only the four JSON whitespace bytes are skipped; a form feed or vertical tab is not, and is
    // then read as the start of a value.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

JsonReader::JsonReader(QByteArrayView json)
    : m_begin(json.data())
    , m_at(json.data())
    , m_end(json.data() + json.size())
{
    // Only a byte-order mark at the very start is dropped. Error offsets still count its three
    // bytes, because they are measured from m_begin.
    if (json.size() >= 3 && std::memcmp(m_at, "\xEF\xBB\xBF", 3) == 0)
        m_at += 3;
}

void JsonReader::skipSpace()
{
    while (m_at < m_end && isSpace(*m_at))
        ++m_at;
}

// Keeps the first error only, with the cursor's offset at that moment, so the position names where
// reading first went wrong. It returns false so that callers can end with return fail(...).
bool JsonReader::fail(QJsonParseError::ParseError error)
{
    if (!hasError()) {
        m_error.error = error;
        m_error.offset = int(m_at - m_begin);
    }
    return false;
}

JsonReader::Kind JsonReader::peek()
{
    if (hasError())
        return Kind::none;
    skipSpace();
    // Once the top-level value has closed, no further value may start, so peek() answers none even
    // if bytes remain; finish() reports those bytes as GarbageAtEnd.
    if (m_at == m_end || (m_levels.empty() && m_topSeen))
        return Kind::none;
    switch (*m_at) {
    case '[':
        return Kind::array;
    case '{':
        return Kind::object;
    case '"':
        return Kind::string;
    case 't':
    case 'f':
        return Kind::boolean;
    case 'n':
        return Kind::null;
    default:
        // A leading '-' or '.' is offered as a number; whether it really is one is decided by
        // scanNumber's conversion.
        return *m_at == '-' || *m_at == '.' || isDigit(*m_at) ? Kind::number : Kind::none;
    }
}

// Whether a value may start here; the top level only once, and only as an array or object.
bool JsonReader::open(char bracket)
{
    if (hasError())
        return false;
    skipSpace();
    // At the top level a second value counts as garbage after the first, and a scalar (bracket 0)
    // is refused because the text must be an array or an object.
    if (m_levels.empty()) {
        if (m_topSeen)
            return fail(QJsonParseError::GarbageAtEnd);
        m_topSeen = true;
        if (m_at == m_end || (bracket == 0 && *m_at != '[' && *m_at != '{'))
            return fail(QJsonParseError::IllegalValue);
    }
    // Inside an array or object, text that ends where a value should start is reported as the
    // innermost bracket's unterminated error.
    if (m_at == m_end)
        return fail(m_levels.back().bracket == '[' ? QJsonParseError::UnterminatedArray
                                                   : QJsonParseError::UnterminatedObject);
    // With bracket 0 the caller scans a scalar at m_at itself, and no level is pushed.
    if (bracket == 0)
        return true;
    if (*m_at != bracket)
        return fail(QJsonParseError::IllegalValue);
    // With maxDepth 1024, the 1,025th nested open fails with DeepNesting before the cursor moves.
    if (int(m_levels.size()) >= maxDepth)
        return fail(QJsonParseError::DeepNesting);
    ++m_at;
    m_levels.push_back({bracket, false});
    return true;
}

void JsonReader::beginArray()
{
    open('[');
}

void JsonReader::beginObject()
{
    open('{');
}

bool JsonReader::nextElement()
{
    if (hasError())
        return false;
    // Valid only while the innermost open level is an array.
    if (m_levels.empty() || m_levels.back().bracket != '[')
        return fail(QJsonParseError::IllegalValue);
    skipSpace();
    if (m_at == m_end)
        return fail(QJsonParseError::UnterminatedArray);
    Level& level = m_levels.back();
    // The closing bracket pops the level and returns false; an empty array closes on the first
    // call.
    if (*m_at == ']') {
        ++m_at;
        m_levels.pop_back();
        return false;
    }
    // The first element needs no comma, and every later one must follow one, so "[1 2]" fails at
    // the 2 with MissingValueSeparator.
    if (!level.started) {
        level.started = true;
        return true;
    }
    if (*m_at != ',')
        return fail(QJsonParseError::MissingValueSeparator);
    ++m_at;
    return true;
}

std::optional<QString> JsonReader::nextKey()
{
    if (hasError())
        return std::nullopt;
    if (m_levels.empty() || m_levels.back().bracket != '{') {
        fail(QJsonParseError::IllegalValue);
        return std::nullopt;
    }
    skipSpace();
    if (m_at == m_end) {
        fail(QJsonParseError::UnterminatedObject);
        return std::nullopt;
    }
    Level& level = m_levels.back();
    if (*m_at == '}') {
        ++m_at;
        m_levels.pop_back();
        return std::nullopt;
    }
    if (level.started) {
        if (*m_at != ',') {
            fail(QJsonParseError::MissingValueSeparator);
            return std::nullopt;
        }
        ++m_at;
        skipSpace();
        // A comma followed by the closing brace, as in {"a":1,}, is refused as MissingObject.
        if (m_at < m_end && *m_at == '}') {
            fail(QJsonParseError::MissingObject);
            return std::nullopt;
        }
    }
    level.started = true;
    // A key must be a string; any other byte here is reported as UnterminatedObject.
    if (m_at == m_end || *m_at != '"') {
        fail(QJsonParseError::UnterminatedObject);
        return std::nullopt;
    }
    QString key;
    if (!scanString(&key))
        return std::nullopt;
    skipSpace();
    if (m_at == m_end) {
        fail(QJsonParseError::UnterminatedObject);
        return std::nullopt;
    }
    if (*m_at != ':') {
        fail(QJsonParseError::MissingNameSeparator);
        return std::nullopt;
    }
    ++m_at;
    return key;
}

// Expects m_at on the opening quote. A null into checks the string without keeping it, which is
// how skip() uses it.
bool JsonReader::scanString(QString* into)
{
    ++m_at; // the opening quote
    for (;;) {
        const char* run = m_at;
        // Plain bytes up to a quote or backslash form one run, which is checked as UTF-8 and
        // appended in a single step.
        while (m_at < m_end && *m_at != '"' && *m_at != '\\')
            ++m_at;
        const char* valid = validUtf8End(run, m_at);
        if (valid != m_at) {
            // The error offset moves to the first byte that is not valid UTF-8.
            m_at = valid;
            return fail(QJsonParseError::IllegalUTF8String);
        }
        if (into && m_at > run)
            into->append(textFromUtf8(QByteArrayView(run, m_at - run)));
        if (m_at == m_end)
            return fail(QJsonParseError::UnterminatedString);
        if (*m_at == '"') {
            ++m_at;
            return true;
        }
        // An escape.
        if (m_end - m_at < 2)
            return fail(QJsonParseError::UnterminatedString);
        // e is the character after the backslash; the length check above ensures it exists.
        const char e = m_at[1];
        char16_t unit = 0;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            unit = char16_t(e);
            break;
        case 'b':
            unit = u'\b';
            break;
        case 'f':
            unit = u'\f';
            break;
        case 'n':
            unit = u'\n';
            break;
        case 'r':
            unit = u'\r';
            break;
        case 't':
            unit = u'\t';
            break;
        case 'u': {
            if (m_end - m_at < 6)
                return fail(QJsonParseError::IllegalEscapeSequence);
            int value = 0;
            for (int k = 2; k < 6; ++k) {
                const int digit = hexValue(m_at[k]);
                if (digit < 0)
                    return fail(QJsonParseError::IllegalEscapeSequence);
                value = value * 16 + digit;
            }
            unit = char16_t(value);
            m_at += 4;
            break;
        }
        default:
            // Any other character stands for itself, as QJsonDocument reads it.
            unit = char16_t(static_cast<unsigned char>(e));
            break;
        }
        // Every escape advances past the backslash and its letter.
        m_at += 2;
        if (into)
            into->append(QChar(unit));
    }
}

bool JsonReader::scanNumber(double* into)
{
    // As QJsonDocument scans a number: a sign, digits, a fraction and an exponent, each as far as
    // it goes; then the whole is converted, and refused when it is not a number.
    const char* start = m_at;
    if (m_at < m_end && *m_at == '-')
        ++m_at;
    // A leading zero stands alone: in "012" only "0" is taken, and the 1 is left for the caller's
    // separator check to refuse.
    if (m_at < m_end && *m_at == '0') {
        ++m_at;
    } else {
        while (m_at < m_end && isDigit(*m_at))
            ++m_at;
    }
    if (m_at < m_end && *m_at == '.') {
        ++m_at;
        while (m_at < m_end && isDigit(*m_at))
            ++m_at;
    }
    if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
        ++m_at;
        if (m_at < m_end && (*m_at == '+' || *m_at == '-'))
            ++m_at;
        while (m_at < m_end && isDigit(*m_at))
            ++m_at;
    }
    bool ok = false;
    const double value = QByteArray::fromRawData(start, m_at - start).toDouble(&ok);
    // The conversion decides validity. A run it refuses, or a non-finite result such as 1e999,
    // fails, and the cursor goes back to the number's start so the error offset points there.
    if (!ok || !std::isfinite(value)) {
        m_at = start;
        return fail(QJsonParseError::IllegalNumber);
    }
    if (into)
        *into = value;
    return true;
}

// word must match byte for byte; a remainder shorter than word fails instead of reading past
// m_end.
bool JsonReader::scanLiteral(const char* word)
{
    const qsizetype length = qsizetype(std::strlen(word));
    if (m_end - m_at < length || std::memcmp(m_at, word, size_t(length)) != 0)
        return fail(QJsonParseError::IllegalValue);
    m_at += length;
    return true;
}

// On any failure the result is empty, never a partial string.
QString JsonReader::readString()
{
    QString text;
    if (!open(0))
        return text;
    if (*m_at != '"') {
        fail(QJsonParseError::IllegalValue);
        return text;
    }
    if (!scanString(&text))
        return QString();
    return text;
}

double JsonReader::readNumber()
{
    double value = 0;
    // An open failure also leaves value at 0, so every failed read returns 0.
    if (open(0) && !scanNumber(&value))
        return 0;
    return value;
}

bool JsonReader::readBool()
{
    if (!open(0))
        return false;
    if (*m_at == 't')
        return scanLiteral("true");
    if (*m_at != 'f')
        return fail(QJsonParseError::IllegalValue);
    // Returns false whether or not "false" matched; a caller tells the two apart by hasError().
    scanLiteral("false");
    return false;
}

void JsonReader::readNull()
{
    if (open(0))
        scanLiteral("null");
}

QJsonValue JsonReader::readShallow()
{
    // Kind::none ends in skip(), which records the error that fits what stands there, or does
    // nothing after an earlier error.
    switch (peek()) {
    case Kind::string:
        return readString();
    case Kind::number:
        return readNumber();
    case Kind::boolean:
        return readBool();
    case Kind::null:
        readNull();
        return QJsonValue(QJsonValue::Null);
    case Kind::array:
        skip();
        return QJsonArray();
    case Kind::object:
        skip();
        return QJsonObject();
    case Kind::none:
        break;
    }
    skip();
    return QJsonValue(QJsonValue::Undefined);
}

void JsonReader::skip()
{
    // base is the depth before the value, so the loop stops once the value's own brackets have
    // closed and never consumes anything past it.
    const size_t base = m_levels.size();
    // One value: a scalar is read and dropped; an array or object is opened, and its elements
    // and members are dropped the same way until it closes. The levels are the only memory held.
    const auto value = [this] {
        skipSpace();
        // A bracket only pushes its level; the loop below reads the content.
        if (m_at < m_end && (*m_at == '[' || *m_at == '{')) {
            open(*m_at);
            return;
        }
        if (!open(0))
            return;
        switch (*m_at) {
        case '"':
            scanString(nullptr);
            return;
        case 't':
            scanLiteral("true");
            return;
        case 'f':
            scanLiteral("false");
            return;
        case 'n':
            scanLiteral("null");
            return;
        // A closing bracket where a value must stand, as after the comma in "[1,]", is reported as
        // MissingObject.
        case ']':
        case '}':
            fail(QJsonParseError::MissingObject);
            return;
        default:
            // Any other byte goes to scanNumber, which reports IllegalNumber when the run is not a
            // number.
            scanNumber(nullptr);
        }
    };
    value();
    while (!hasError() && m_levels.size() > base) {
        // Each pass consumes one separator and, when another element or member follows, its value;
        // a closing bracket pops a level instead.
        const bool more = m_levels.back().bracket == '[' ? nextElement() : nextKey().has_value();
        if (more)
            value();
    }
}

bool JsonReader::finish()
{
    if (hasError())
        return false;
    skipSpace();
    // A reading that stopped inside an array or object reports the innermost one as unterminated.
    if (!m_levels.empty())
        return fail(m_levels.back().bracket == '[' ? QJsonParseError::UnterminatedArray
                                                   : QJsonParseError::UnterminatedObject);
    // An empty or all-whitespace text has no top-level value.
    if (!m_topSeen)
        return fail(QJsonParseError::IllegalValue);
    if (m_at != m_end)
        return fail(QJsonParseError::GarbageAtEnd);
    return true;
}
