#pragma once

// Exchanged text files are UTF-8. Decoding is strict: any byte sequence that is not UTF-8
// (stray continuation bytes, overlong forms, surrogates, code points above U+10FFFF, a sequence
// cut off at the end) refuses the whole file with a clear message instead of turning into
// replacement characters. A byte-order mark is kept in the text; CSV::parse drops one.

#include "model/Result.h"

#include <QByteArray>
#include <QString>

// The text of UTF-8 bytes, or the message "The file is not valid UTF-8 text (…)".
Result<QString, QString> decodeUtf8Text(const QByteArray& bytes);

// Reads a whole file of at most limit bytes (readOutsideFile) and decodes it as above; fails with
// the reader's or the decoder's message.
Result<QString, QString> readUtf8TextFile(const QString& path, qint64 limit);

// The offset of the first byte that does not belong to a valid UTF-8 sequence, or -1.
qsizetype firstInvalidUtf8Offset(const QByteArray& bytes);
