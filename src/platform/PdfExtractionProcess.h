#pragma once

// Reading a PDF in a reader process, seen from the application. Poppler cannot be stopped inside a
// page's text, and one page of a hostile file can hold it for many minutes at full CPU: so the reading
// runs in a process of its own (the small orvane-pdf-reader program, installed with the application),
// which is killed on a stop, at the time budget or when it returns more than the output limit, and
// which caps its own memory. The reader sends its pages back over its standard output
// (PdfExtractionFrames.h).

#include "model/OutsideFile.h"
#include "model/Result.h"
#include "platform/PdfExtraction.h"
#include "platform/PdfPositionedText.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QProcess;
class QTimer;

namespace PdfExtraction {

// What a reading reads: a file, which the reader opens as readOutsideFile does (a regular file of at
// most maxFileBytes), or bytes already in memory, handed to it over its standard input.
struct Source {
    bool isFile = false;
    QString path;
    qint64 maxFileBytes = 0;
    QByteArray bytes;

    static Source file(const QString& path, qint64 maxBytes) { return {true, path, maxBytes, {}}; }
    static Source data(QByteArray bytes) { return {false, {}, 0, std::move(bytes)}; }
};

// What a reading returns of every page: its plain text (PdfPositionedText::readPageTexts) or its
// positioned words (PdfPositionedText::readPages).
enum class Output { pageTexts, positionedPages };

// Why a reading gave no pages.
struct ReadError {
    enum class Kind {
        notAPdf,          // the bytes do not open as a PDF
        stopped,          // stop says why
        fileNotRead,      // fileError says why
        readerMissing,    // no reader program was found: the installation is incomplete
        readerNotStarted, // the reader program is there but could not be started
        outOfMemory,      // the reader ran out of memory under its cap
        readerStopped,    // the reader ended without an answer: it crashed, was killed or is not ours
    };
    Kind kind = Kind::readerStopped;
    Stop stop = Stop::cancelled;
    OutsideFileError fileError;
};

// Every page in order, in the form asked for (the other list stays empty). A locked PDF gives none.
struct Pages {
    QList<std::optional<QString>> texts;
    QList<std::optional<PdfPositionedText::Page>> pages;
};

using Outcome = Result<Pages, ReadError>;

// One reading in a reader process. It starts at once; its progress and its end arrive as signals on
// the thread that created it, its end exactly once (a receiver lets go of the run with deleteLater()).
// Deleting the run (or its parent) before kills the reader and reaps it before returning; nothing
// arrives afterwards.
class Run : public QObject {
    Q_OBJECT
public:
    Run(const Source& source, Output output, const Limits& limits, QObject* parent = nullptr);
    ~Run() override;

    // The reading's result; meaningful once finished() was emitted.
    const Outcome& outcome() const { return m_outcome; }
    // The reader's process id while it runs, else 0.
    qint64 processId() const;

signals:
    // page (from 1) of pageCount is being read.
    void progressed(int page, int pageCount);
    // The reading ended; outcome() says how.
    void finished();

private:
    void take();
    void finish(Outcome outcome);
    void processEnded();
    void takeErrorOutput();

    QProcess* m_process = nullptr;
    QTimer* m_budget = nullptr;
    Output m_output;
    qint64 m_maxOutputBytes = 0;
    qint64 m_received = 0;
    // The end of what the reader wrote to its standard error, enough for its last line.
    static constexpr qsizetype errorTailBytes = 256;
    QByteArray m_errorTail;
    struct Receiver;
    std::unique_ptr<Receiver> m_receiver;
    Outcome m_outcome = fail(ReadError{});
    bool m_finished = false;
    bool m_counted = false;
};

// How many reader processes have not yet ended.
int readersRunning();

// The reader program: orvane-pdf-reader under ../libexec/orvane/ of the running program's folder, or
// beside it, or where this build put it. Empty when none is found.
QString readerProgram();

// Test hook: the runs started from now on start program in place of the reader (an empty text: as if
// none were found); none puts the search back.
void setReaderProgramForTesting(const std::optional<QString>& program);

// Why a reader ended without an answer, as the first words of a message: "The PDF reader could not
// be started because the installation is incomplete (orvane-pdf-reader is missing)", "The PDF reader
// could not be started", "The PDF reader ran out of memory" or "The PDF reader stopped unexpectedly",
// for the kinds readerMissing, readerNotStarted, outOfMemory and readerStopped (empty for the others).
QString readerFailureText(ReadError::Kind kind);

} // namespace PdfExtraction
