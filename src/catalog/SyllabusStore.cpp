/*
 * Loads an outside file as a syllabus with size and emptiness checks, formats the messages for
 * refused files, and writes an offering's stored syllabus to a temporary copy the user can open.
 * temporaryCopy builds two folder levels under tempRoot, one per user and inside it one per
 * offering named by its id, each checked by ensurePrivateFolder, then writes the file through
 * QSaveFile and restricts it to the owner. Every failure comes back as message text in the Result.
 */
#include "catalog/SyllabusStore.h"

#include "model/Catalog.h"
#include "model/OutsideFile.h"
#include "model/TextRules.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace SyllabusStore {

namespace {

// Makes path an owner-only folder of this user, or refuses it: a symbolic link, anything that is
// not a folder, or a folder of another user is never used.
Result<void, QString> ensurePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is accepted because an existing path is checked below rather than used as it is.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("The folder %1 couldn't be created: %2.")
                        .arg(quotedName(path), systemErrorText(errno)));
    struct stat info {};
    // lstat does not follow a symbolic link, so a link at path is seen as a link and refused by
    // the next check.
    if (::lstat(native.constData(), &info) != 0)
        return fail(QStringLiteral("The folder %1 couldn't be read: %2.")
                        .arg(quotedName(path), systemErrorText(errno)));
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode))
        return fail(
            QStringLiteral("%1 is not a folder of its own, so it was not used.").arg(quotedName(path)));
    if (info.st_uid != ::geteuid())
        return fail(QStringLiteral("The folder %1 belongs to another user, so it was not used.")
                        .arg(quotedName(path)));
    // Only the permission bits are compared, and chmod runs only when they differ, e.g. a 0755
    // folder is tightened to 0700.
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return fail(QStringLiteral("The folder %1 couldn't be made private: %2.")
                        .arg(quotedName(path), systemErrorText(errno)));
    return {};
}

} // namespace

QString StoreError::text() const
{
    // The unreadable kind, and any value not listed, falls through to the generic text after the
    // switch.
    switch (kind) {
    case Kind::empty:
        return quotedName(fileName) + QStringLiteral(" is empty.");
    case Kind::tooLarge:
        return quotedName(fileName) + QStringLiteral(" is larger than %1 MB. Choose a smaller file.")
                                          .arg(maximumBytes / (1024 * 1024));
    case Kind::unreadable:
        break;
    }
    return quotedName(fileName) + QStringLiteral(" could not be read.");
}

Result<LoadedFile, StoreError> load(const QString& path)
{
    auto data = readOutsideFile(path, maximumBytes);
    if (!data) {
        const OutsideFileError& e = data.error();
        // Only tooLarge keeps its own kind; every other read failure becomes unreadable.
        return fail(StoreError{e.kind == OutsideFileError::Kind::tooLarge ? StoreError::Kind::tooLarge
                                                                          : StoreError::Kind::unreadable,
                               e.fileName});
    }
    // The error path uses the name from the read's error, while the empty case and success use the
    // path's last component.
    const QString name = QFileInfo(path).fileName();
    // Emptiness is checked after the read, so a zero-byte file reports empty rather than
    // unreadable.
    if (data->isEmpty())
        return fail(StoreError{StoreError::Kind::empty, name});
    return LoadedFile{std::move(*data), name};
}

QString copyFileName(const QString& storedName)
{
    // Keeps only what follows the last '/', e.g. "notes/week1.pdf" gives "week1.pdf" and "notes/"
    // gives an empty name.
    QString name = storedName.section(u'/', -1);
    name.remove(QChar(u'\0'));
    // An empty, "." or ".." name would name the folder itself or its parent, so the fixed name is
    // used instead.
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("Syllabus");
    return name;
}

QString copiesFolder(const QString& tempRoot)
{
    // The user id in the name keeps users who share tempRoot in separate folders.
    return QDir(tempRoot).filePath(QStringLiteral("OrvaneSyllabi-%1").arg(::getuid()));
}

Result<std::optional<QString>, QString> temporaryCopy(const CourseOffering& offering, const QString& tempRoot)
{
    const std::optional<QByteArray> data = offering.syllabusData();
    if (!data) {
        // Stored bytes that cannot be read are an error, not a missing syllabus.
        if (const auto readError = offering.blobReadError())
            return fail(readError->text());
        return std::optional<QString>();
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(tempRoot))
        return fail(QStringLiteral("The folder %1 couldn't be created.").arg(quotedName(tempRoot)));
    const QString shared = copiesFolder(tempRoot);
    if (auto made = ensurePrivateFolder(shared); !made)
        return fail(made.error());
    // One folder per offering keeps two offerings whose syllabi share a file name from overwriting
    // each other's copy.
    const QString folder = QDir(shared).filePath(uuidText(offering.id()));
    if (auto made = ensurePrivateFolder(folder); !made)
        return fail(made.error());

    const QString path = QDir(folder).filePath(copyFileName(offering.syllabusFileName()));
    const QByteArray native = QFile::encodeName(path);
    struct stat existing {};
    // When lstat fails, as for a path with no file yet, the copy is written directly.
    if (::lstat(native.constData(), &existing) == 0) {
        // Only a plain file is replaced; a link in its place is removed, never followed.
        if (S_ISLNK(existing.st_mode)) {
            if (::unlink(native.constData()) != 0)
                return fail(QStringLiteral("The file %1 couldn't be replaced: %2.")
                                .arg(quotedName(path), systemErrorText(errno)));
        } else if (!S_ISREG(existing.st_mode)) {
            return fail(QStringLiteral("%1 is not a file, so it was not replaced.").arg(quotedName(path)));
        }
    }
    // QSaveFile writes to a temporary file and renames it over path on commit, so a reader never
    // sees a half-written copy.
    QSaveFile file(path);
    // A short write counts as a failure too, not only an error from open, write or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !file.commit())
        return fail(
            QStringLiteral("The file %1 couldn't be written: %2").arg(quotedName(path), file.errorString()));
    // Readable and writable by the owner only, never executable.
    if (::chmod(native.constData(), 0600) != 0)
        return fail(QStringLiteral("The file %1 couldn't be made private: %2.")
                        .arg(quotedName(path), systemErrorText(errno)));
    return std::optional<QString>(path);
}

} // namespace SyllabusStore
