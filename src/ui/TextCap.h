#pragma once

// Stops input at a stored field's text limit (model/TextLimits.h): a line field takes no more
// characters, and a text box drops what a paste or typing brings beyond the limit (the text before
// the insertion point is kept). The save transactions refuse longer values anyway; this keeps the
// advisor from typing them.

#include <QtGlobal>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

void capTextLength(QLineEdit* field, qsizetype limit);
void capTextLength(QPlainTextEdit* box, qsizetype limit);
void capTextLength(QTextEdit* box, qsizetype limit);
