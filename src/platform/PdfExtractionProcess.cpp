#include "platform/PdfExtractionProcess.h"

#include "platform/PdfExtractionFrames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <atomic>

namespace PdfExtraction {
namespace {

std::atomic<int> readers = 0; // reader processes started and not yet reaped
std::optional<QString> programForTesting;

// How long a killed reader is waited for. SIGKILL ends it at once unless the kernel holds it in a
// read of a hung file system.
constexpr int reapMs = 1000;

ReadError errorOf(ReadError::Kind kind)
{
    ReadError error;
    error.kind = kind;
    return error;
}

// The last line of what the reader wrote to its standard error, without its line end.
QByteArrayView lastLine(const QByteArray& text)
{
    QByteArrayView line(text);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const qsizetype start = line.lastIndexOf('\n');
    return start < 0 ? line : line.sliced(start + 1);
}

ReadError stoppedBy(Stop stop)
{
    ReadError error = errorOf(ReadError::Kind::stopped);
    error.stop = stop;
    return error;
}

} // namespace

// What has arrived from the reader so far.
struct Run::Receiver {
    explicit Receiver(qint64 maxPayload)
        : frames(maxPayload)
    {}
    Frames::Reader frames;
    Pages pages;
};

// A dedicated program rather than the application started again with a hidden argument: it maps only
// Qt Core, Qt Gui and Poppler, so it starts in a few milliseconds, needs no display and no lock on the
// store, fits under a tight memory cap, and tests that link only the logic can start it as well.
QString readerProgram()
{
    const QString name = QStringLiteral("orvane-pdf-reader");
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QDir folder(QCoreApplication::applicationDirPath());
        candidates << folder.filePath(QStringLiteral(ORVANE_PDF_READER_FROM_BINDIR)) << folder.filePath(name);
    }
    candidates << QStringLiteral(ORVANE_PDF_READER_BUILT);
    for (const QString& candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return {};
}

void setReaderProgramForTesting(const std::optional<QString>& program)
{
    programForTesting = program;
}

QString readerFailureText(ReadError::Kind kind)
{
    switch (kind) {
    case ReadError::Kind::readerMissing:
        return QStringLiteral("The PDF reader could not be started because the installation is incomplete "
                              "(orvane-pdf-reader is missing)");
    case ReadError::Kind::readerNotStarted:
        return QStringLiteral("The PDF reader could not be started");
    case ReadError::Kind::outOfMemory:
        return QStringLiteral("The PDF reader ran out of memory");
    case ReadError::Kind::readerStopped:
        return QStringLiteral("The PDF reader stopped unexpectedly");
    case ReadError::Kind::notAPdf:
    case ReadError::Kind::stopped:
    case ReadError::Kind::fileNotRead:
        break;
    }
    return {};
}

int readersRunning()
{
    return readers.load();
}

Run::Run(const Source& source, Output output, const Limits& limits, QObject* parent)
    : QObject(parent)
    , m_process(new QProcess(this))
    , m_budget(new QTimer(this))
    , m_output(output)
    , m_maxOutputBytes(limits.maxOutputBytes)
    , m_receiver(std::make_unique<Receiver>(limits.maxOutputBytes))
{
    const QString program = programForTesting ? *programForTesting : readerProgram();
    if (program.isEmpty()) {
        finish(fail(errorOf(ReadError::Kind::readerMissing)));
        return;
    }
    QStringList arguments{
        output == Output::pageTexts ? QStringLiteral("--texts") : QStringLiteral("--pages"),
        QStringLiteral("--max-pages"),
        QString::number(limits.maxPages),
        QStringLiteral("--budget-ms"),
        QString::number(limits.timeBudget.count()),
        QStringLiteral("--max-memory"),
        QString::number(limits.maxMemoryBytes),
    };
    if (source.isFile) {
        arguments << QStringLiteral("--max-file-bytes") << QString::number(source.maxFileBytes)
                  << QStringLiteral("--file") << source.path;
        m_process->setStandardInputFile(QProcess::nullDevice());
    } else {
        const QByteArray bytes = source.bytes;
        connect(m_process, &QProcess::started, this, [this, bytes] {
            m_process->write(bytes);
            m_process->closeWriteChannel();
        });
    }
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &Run::take);
    connect(m_process, &QProcess::readyReadStandardError, this, &Run::takeErrorOutput);
    connect(m_process, &QProcess::finished, this, &Run::processEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(fail(errorOf(ReadError::Kind::readerNotStarted)));
    });

    m_budget->setSingleShot(true);
    m_budget->setTimerType(Qt::PreciseTimer);
    connect(m_budget, &QTimer::timeout, this, [this] { finish(fail(stoppedBy(Stop::outOfTime))); });
    m_budget->start(limits.timeBudget);

    ++readers;
    m_counted = true;
    m_process->start(QIODevice::ReadWrite);
}

Run::~Run()
{
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(reapMs);
    }
    if (std::exchange(m_counted, false))
        --readers;
}

qint64 Run::processId() const
{
    return m_process->processId();
}

void Run::take()
{
    if (m_finished)
        return;
    const QByteArray bytes = m_process->readAllStandardOutput();
    m_received += bytes.size();
    if (m_received > m_maxOutputBytes)
        return finish(fail(stoppedBy(Stop::tooMuchText)));
    Frames::Reader& frames = m_receiver->frames;
    frames.append(bytes);
    while (!m_finished) {
        const std::optional<Frames::Frame> frame = frames.next();
        if (!frame)
            break;
        switch (frame->tag) {
        case Frames::Tag::progress:
            if (const auto progress = Frames::readProgress(frame->payload)) {
                emit progressed(progress->first, progress->second);
                continue;
            }
            break;
        case Frames::Tag::pageText:
            if (m_output == Output::pageTexts) {
                if (auto text = Frames::readPageText(frame->payload)) {
                    m_receiver->pages.texts.append(std::move(*text));
                    continue;
                }
            }
            break;
        case Frames::Tag::page:
            if (m_output == Output::positionedPages) {
                if (auto page = Frames::readPage(frame->payload)) {
                    m_receiver->pages.pages.append(std::move(*page));
                    continue;
                }
            }
            break;
        case Frames::Tag::end:
            return finish(std::move(m_receiver->pages));
        case Frames::Tag::stopped:
            if (const auto stop = Frames::readStopped(frame->payload))
                return finish(fail(stoppedBy(*stop)));
            break;
        case Frames::Tag::fileError:
            if (const auto error = Frames::readFileError(frame->payload)) {
                ReadError failure = errorOf(ReadError::Kind::fileNotRead);
                failure.fileError = *error;
                return finish(fail(failure));
            }
            break;
        case Frames::Tag::notAPdf:
            return finish(fail(errorOf(ReadError::Kind::notAPdf)));
        }
        // A frame that does not belong here: the reader is not one this build knows.
        return finish(fail(errorOf(ReadError::Kind::readerStopped)));
    }
    if (frames.oversized())
        finish(fail(stoppedBy(Stop::tooMuchText)));
}

void Run::takeErrorOutput()
{
    // Only the last line counts; the rest (Poppler's warnings about a damaged file, as many as the
    // file provokes) is dropped as it arrives.
    m_errorTail += m_process->readAllStandardError();
    if (m_errorTail.size() > errorTailBytes)
        m_errorTail.remove(0, m_errorTail.size() - errorTailBytes);
}

void Run::processEnded()
{
    take(); // what it wrote last
    takeErrorOutput();
    if (std::exchange(m_counted, false))
        --readers;
    // When it ended without its last frame: it ran out of memory, or it crashed or was killed.
    // Memory runs out in one of two ways: an allocation of ours fails and the reader ends with
    // its own status, or one inside Poppler fails, which prints "Out of memory" and aborts.
    const bool outOfMemory = m_process->exitStatus() == QProcess::NormalExit
                                 ? m_process->exitCode() == Frames::outOfMemoryExitCode
                                 : lastLine(m_errorTail) == "Out of memory";
    finish(fail(errorOf(outOfMemory ? ReadError::Kind::outOfMemory : ReadError::Kind::readerStopped)));
}

void Run::finish(Outcome outcome)
{
    if (m_finished)
        return;
    m_finished = true;
    m_outcome = std::move(outcome);
    m_receiver.reset();
    m_budget->stop();
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(reapMs);
    }
    if (std::exchange(m_counted, false))
        --readers;
    QMetaObject::invokeMethod(this, &Run::finished, Qt::QueuedConnection);
}

} // namespace PdfExtraction
