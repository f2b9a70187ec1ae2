#pragma once

#include "model/Decimal.h"

#include <QString>

#include <optional>

// A credit count typed in an audit editor. The text trimmed must be digits with an optional
// fraction after a period, or a period and digits ("3", "1.5", ".5"); anything else (a comma,
// "1.", a sign, an exponent, words) is none.
std::optional<Decimal> parseCreditsText(const QString& text);
