// orvane-pdf-reader: reads the text of one PDF for the application, which starts it, ends it on a
// stop or at the time budget, and reads its answer from the standard output (PdfExtractionFrames.h).
//
//   orvane-pdf-reader (--texts | --pages) --max-pages N --budget-ms MS --max-memory BYTES
//                     [--max-file-bytes BYTES --file PATH]
//
// Without --file, the PDF comes over the standard input. The reader caps its own address space, so
// that a compressed bomb ends it instead of exhausting the machine, and ends with the application.

#include "model/OutsideFile.h"
#include "platform/PdfExtraction.h"
#include "platform/PdfExtractionFrames.h"
#include "platform/PdfPositionedText.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <optional>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

namespace Frames = PdfExtraction::Frames;

struct Arguments {
    bool positioned = false;
    PdfExtraction::Limits limits;
    std::optional<QString> path;
    qint64 maxFileBytes = 0;
};

std::optional<qint64> number(const char* text)
{
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < 0)
        return std::nullopt;
    return value;
}

std::optional<Arguments> parse(int argc, char* argv[])
{
    Arguments arguments;
    bool output = false;
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        if (std::strcmp(name, "--texts") == 0 || std::strcmp(name, "--pages") == 0) {
            arguments.positioned = std::strcmp(name, "--pages") == 0;
            output = true;
            continue;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        const char* value = argv[++i];
        if (std::strcmp(name, "--file") == 0) {
            arguments.path = QFile::decodeName(value);
            continue;
        }
        const std::optional<qint64> n = number(value);
        if (!n)
            return std::nullopt;
        if (std::strcmp(name, "--max-pages") == 0)
            arguments.limits.maxPages = int(std::min<qint64>(*n, std::numeric_limits<int>::max()));
        else if (std::strcmp(name, "--budget-ms") == 0)
            arguments.limits.timeBudget = std::chrono::milliseconds(*n);
        else if (std::strcmp(name, "--max-memory") == 0)
            arguments.limits.maxMemoryBytes = *n;
        else if (std::strcmp(name, "--max-file-bytes") == 0)
            arguments.maxFileBytes = *n;
        else
            return std::nullopt;
    }
    if (!output)
        return std::nullopt;
    return arguments;
}

// The address space beyond which allocations fail. AddressSanitizer reserves terabytes of shadow
// memory up front, so a build under it runs without the cap.
void capMemory(qint64 bytes)
{
#ifndef ORVANE_ADDRESS_SANITIZER
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    setrlimit(RLIMIT_AS, &limit);
#else
    (void)bytes;
#endif
}

// Every byte of frame to the standard output; a reader whose application is gone has nothing to do.
void send(const QByteArray& frame)
{
    const char* data = frame.constData();
    qsizetype left = frame.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            std::_Exit(EXIT_FAILURE);
        data += written;
        left -= written;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Ends with the application, even when it dies without ending the reader.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        return EXIT_FAILURE;

    const std::optional<Arguments> arguments = parse(argc, argv);
    if (!arguments)
        return 2;
    capMemory(arguments->limits.maxMemoryBytes);
    // Past the cap the reader ends quietly with the status that tells the application it ran out of
    // memory: an operator new that fails, or a failed allocation thrown as std::bad_alloc (Qt's
    // containers) that nothing catches.
    std::set_new_handler([] { std::_Exit(Frames::outOfMemoryExitCode); });
    std::set_terminate([] {
        if (const std::exception_ptr thrown = std::current_exception()) {
            try {
                std::rethrow_exception(thrown);
            } catch (const std::bad_alloc&) {
                std::_Exit(Frames::outOfMemoryExitCode);
            } catch (...) {
            }
        }
        std::abort();
    });

    // A wider pipe wakes the application less often while the pages stream to it.
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);

    // The budget runs from the start, the reading of the file included.
    PdfExtraction::Pace pace(arguments->limits, {},
                             [](int page, int pageCount) { send(Frames::progress(page, pageCount)); });

    QByteArray pdf;
    if (arguments->path) {
        auto bytes = readOutsideFile(*arguments->path, arguments->maxFileBytes);
        if (!bytes) {
            send(Frames::fileError(bytes.error()));
            return EXIT_SUCCESS;
        }
        pdf = std::move(*bytes);
    } else {
        QFile input;
        if (!input.open(STDIN_FILENO, QIODevice::ReadOnly))
            return EXIT_FAILURE;
        pdf = input.readAll();
    }

    const bool read =
        arguments->positioned
            ? PdfPositionedText::readPages(
                  pdf, pace, [](std::optional<PdfPositionedText::Page> page) { send(Frames::page(page)); })
            : PdfPositionedText::readPageTexts(
                  pdf, pace, [](std::optional<QString> text) { send(Frames::pageText(text)); });
    if (read)
        send(Frames::encode(Frames::Tag::end));
    else if (const auto stop = pace.stop())
        send(Frames::stopped(*stop));
    else
        send(Frames::encode(Frames::Tag::notAPdf));
    return EXIT_SUCCESS;
}
