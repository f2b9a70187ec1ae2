#pragma once

#include <QString>

// Record text as a label, a list row or a tooltip lays it out. A stored value can be as long as the
// file it came from made it (megabytes in one name or note), and Qt shapes the whole text of a label
// to measure it: the first maxDisplayedCharacters characters and an ellipsis are shown instead. The
// editors still hold the whole value.
inline constexpr qsizetype maxDisplayedCharacters = 4000;

// text itself when it has at most maxDisplayedCharacters characters (UTF-16 units); otherwise its
// first characters, never cutting a surrogate pair, followed by "…".
QString displayText(const QString& text);
