#pragma once

#include <QByteArrayView>
#include <QString>

// The end of the valid UTF-8 that starts at from: to when all of [from, to) is valid, otherwise
// the first byte of the first sequence that is not (no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut off by to).
const char* validUtf8End(const char* from, const char* to);

// The text of UTF-8 bytes with every character kept. QString::fromUtf8 drops a U+FEFF at the start
// of what it is given, which changes a value that begins with one (a stored title, a JSON string
// after an escape); only a whole file's own byte-order mark is for its reader to drop. Bytes that
// are not UTF-8 become replacement characters, as with QString::fromUtf8.
QString textFromUtf8(QByteArrayView utf8);
