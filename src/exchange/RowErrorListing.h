#pragma once

// How a preview lists the rows of a file that have errors: the first maxListedRowErrors with their
// messages, the others only counted, in one last message. One listing per file, met in file order.

#include "model/TextRules.h"

#include <QString>

#include <algorithm>
#include <optional>

// The most rows with errors that a file's preview lists; the others are counted in one last
// message ("1,234 more rows have errors; the first 1,000 are listed."). A row's messages cost more
// than the row: a row of one-letter cells refused in every column makes a message some forty
// times its size, and a folder of a million and a half such rows previewed with a peak of 1.6 GB
// when every message was kept. A thousand show the advisor what is wrong with a file.
inline constexpr qsizetype maxListedRowErrors = 1'000;

// The message that ends a listing cut at maxListedRowErrors: how many more rows have errors.
inline QString unlistedRowErrorsMessage(qsizetype unlisted)
{
    return (unlisted == 1
                ? QStringLiteral("1 more row has errors")
                : displayLocale().toString(qlonglong(unlisted)) + QStringLiteral(" more rows have errors")) +
           QStringLiteral("; the first %1 are listed.")
               .arg(displayLocale().toString(qlonglong(maxListedRowErrors)));
}

class RowErrorListing {
public:
    // Counts one more row with errors; true while it is one of those listed.
    bool listsNext() { return m_rows++ < maxListedRowErrors; }
    // The rows with errors counted past the listed ones.
    qsizetype unlisted() const { return std::max<qsizetype>(m_rows - maxListedRowErrors, 0); }
    // The listing's last message (unlistedRowErrorsMessage); none while every row is listed.
    std::optional<QString> unlistedMessage() const
    {
        return unlisted() > 0 ? std::optional(unlistedRowErrorsMessage(unlisted())) : std::nullopt;
    }

private:
    qsizetype m_rows = 0;
};
