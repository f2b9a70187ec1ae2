#pragma once

// Small files for tests.

#include <QByteArray>
#include <QString>

class QTemporaryDir;

// Writes bytes to a file called name in dir and returns its path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// students.csv with the "Orvane Modified" cells blanked (an apply stamps them), so that two
// exports can be compared; an empty text where csv does not parse.
QString withoutLocalModified(const QString& csv);
