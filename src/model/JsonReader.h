#pragma once

// A JSON text read one value at a time. A file from outside may hold far more, or far deeper,
// than what it means (a list of a million nested empty lists): parsing it whole into a document
// costs memory by its shape, not by its meaning. Here the caller walks the values it uses and
// skips the others, which are checked as JSON and dropped, so that what a reading holds is what
// the caller keeps, plus one mark per level of nesting.
//
// The grammar and the errors are those of QJsonDocument::fromJson: the top level is an array or
// an object (a leading UTF-8 byte-order mark is skipped), strings are UTF-8 with the JSON escapes
// (a lone surrogate escape is kept as it is), at most 1,024 levels of nesting, and only
// whitespace after the top level. Unlike QJsonDocument, a string or key keeps a U+FEFF at its
// start: only the text's own leading mark is dropped. A failure is a QJsonParseError, whose errorString()
// gives Qt's own words, at the byte offset where it was found; after it every call does nothing.
//
// The calls follow the text: peek() tells the kind of the next value, and each value is consumed
// by exactly one read…(), skip(), or begin…() with its elements or members to the end.

#include <QByteArrayView>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

class JsonReader {
public:
    enum class Kind { none, object, array, string, number, boolean, null };

    // The most levels of arrays and objects, as QJsonDocument reads.
    static constexpr int maxDepth = 1024;

    // Reads json, which must outlive the reader.
    explicit JsonReader(QByteArrayView json);

    // The kind of the next value; none after an error or where no value may stand (at the end of
    // an array or object, or of the text).
    Kind peek();

    // Opens the array or object that is next.
    void beginArray();
    void beginObject();
    // Inside an array: true when another element follows (the caller then consumes it); false once
    // the array is closed (or on an error).
    bool nextElement();
    // Inside an object: the next member's key (the caller then consumes its value); none once the
    // object is closed (or on an error).
    std::optional<QString> nextKey();

    QString readString();
    double readNumber();
    bool readBool();
    void readNull();
    // The next value; an array or an object comes back empty, its content checked and dropped.
    QJsonValue readShallow();
    // Checks the next value and drops it, however large or deep.
    void skip();

    // Ends the reading: nothing but whitespace may follow the top level. False on any error.
    bool finish();

    bool hasError() const { return m_error.error != QJsonParseError::NoError; }
    QJsonParseError error() const { return m_error; }

private:
    void skipSpace();
    bool fail(QJsonParseError::ParseError error);
    bool open(char bracket);
    bool scanString(QString* into);
    bool scanNumber(double* into);
    bool scanLiteral(const char* word);

    const char* m_begin;
    const char* m_at;
    const char* m_end;
    // One mark per open array or object: its bracket, and whether it has had an element yet.
    struct Level {
        char bracket;
        bool started;
    };
    std::vector<Level> m_levels;
    bool m_topSeen = false;
    QJsonParseError m_error{0, QJsonParseError::NoError};
};
