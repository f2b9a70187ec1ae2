// Tests that hold the whole source tree to a rule read it through these.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

// Hands every .h and .cpp file below srcRoot to visit, with its path relative to srcRoot and its
// text. A file that cannot be read is handed over with its text empty and readable false.
inline void forEachSourceFile(
    const QString& srcRoot,
    const std::function<void(const QString& relative, const QString& text, bool readable)>& visit)
{
    const QDir root(srcRoot);
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const bool readable = file.open(QIODevice::ReadOnly);
        visit(root.relativeFilePath(path), readable ? QString::fromUtf8(file.readAll()) : QString(),
              readable);
    }
}

// Every match of pattern in the source files below srcRoot that skip does not pass over, as
// "relative/path: match", sorted; a file that cannot be read is named as such.
inline QStringList sourceMatches(const QString& srcRoot, const QRegularExpression& pattern,
                                 const std::function<bool(const QString& relative)>& skip)
{
    QStringList found;
    forEachSourceFile(srcRoot, [&](const QString& relative, const QString& text, bool readable) {
        if (skip(relative))
            return;
        if (!readable)
            found << relative + QStringLiteral(": (cannot be read)");
        for (auto match = pattern.globalMatch(text); match.hasNext();)
            found << relative + QStringLiteral(": ") + match.next().captured();
    });
    found.sort();
    return found;
}
