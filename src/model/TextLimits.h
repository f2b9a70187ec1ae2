#pragma once

// The longest texts read from a file into a record, in characters (UTF-16 code units): names,
// titles and other short fields, and notes, steps and descriptions. A longer text is refused,
// never stored: the advisor's own records stay far below, and a screen never has to lay out an
// endless text that came in from outside.

#include <QtGlobal>

inline constexpr qsizetype maxShortTextLength = 10'000;
inline constexpr qsizetype maxLongTextLength = 1'048'576;
