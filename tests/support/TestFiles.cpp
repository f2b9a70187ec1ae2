#include "TestFiles.h"

#include "exchange/CSV.h"

#include <QFile>
#include <QTemporaryDir>

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QString withoutLocalModified(const QString& csv)
{
    auto table = CSV::parse(csv);
    if (!table)
        return {};
    const qsizetype column = table->headers.indexOf(QStringLiteral("Orvane Modified"));
    QList<QStringList> rows;
    for (const CSV::Row& row : table->rows) {
        QStringList cells = row.cells();
        cells[column].clear();
        rows.append(cells);
    }
    return CSV::write(table->headers, rows);
}
