#pragma once

// Stops input at a stored field's text limit (model/TextLimits.h): a line field takes no more
// characters, and a text box drops what a paste or typing brings beyond the limit (the text before
// the insertion point is kept), a paste over the whole text included. A cut never splits a
// character outside the Basic Multilingual Plane: it falls before the whole character. The save
// transactions refuse longer values anyway; this keeps the advisor from typing them. A line field
// gets a validator of its own for this (it must have none other).

#include <QtGlobal>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

void capTextLength(QLineEdit* field, qsizetype limit);
void capTextLength(QPlainTextEdit* box, qsizetype limit);
void capTextLength(QTextEdit* box, qsizetype limit);
