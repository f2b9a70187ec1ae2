#include "calendar/AcademicCalendarImport.h"

#include "model/OutsideFile.h"

#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace AcademicCalendarImport {

using PdfPositionedText::Page;
using PdfPositionedText::Word;

QString ImportError::text() const
{
    switch (kind) {
    case Kind::invalidURL:
        return QStringLiteral("Enter a valid HTTPS calendar URL.");
    case Kind::noPDF:
        return QStringLiteral("No academic calendar PDF link was found on this page.");
    case Kind::unreadablePDF:
        return QStringLiteral("The downloaded calendar could not be read as a PDF.");
    case Kind::noEvents:
        return QStringLiteral("No dated events were recognized. The existing calendar has not been changed.");
    case Kind::badResponse:
        return QStringLiteral("The calendar could not be downloaded.");
    case Kind::tooManyPages:
        return QStringLiteral("The calendar has more than ") + QString::number(maxCalendarPages) +
               QStringLiteral(" pages, so it was not read. The existing calendar has not been changed.");
    case Kind::tookTooLong:
        return QStringLiteral("Reading the calendar took longer than ") +
               QString::number(calendarReadingBudget.count()) +
               QStringLiteral(" seconds, so it was stopped. The existing calendar has not been changed.");
    case Kind::cancelled:
        return QStringLiteral(
            "The calendar import was cancelled. The existing calendar has not been changed.");
    case Kind::unreadableChosenPDF:
        return QStringLiteral("The chosen calendar could not be read as a PDF.");
    case Kind::tooMuchText:
        return QStringLiteral("The calendar holds more text than is read, so it was not read. The existing "
                              "calendar has not been changed.");
    case Kind::readerFailed:
        return PdfExtraction::readerFailureText(readerFailure) +
               QStringLiteral(", so the calendar was not read. The existing calendar has not been changed.");
    }
    return {};
}

namespace {

// "Sep 2, 2025": an English month abbreviation, whitespace, the day, a comma, whitespace, the year.
// Unicode rules for \s, \d and \b. One compiled copy per thread: workers parse too.
const QRegularExpression& datePattern()
{
    thread_local const QRegularExpression pattern = [] {
        QRegularExpression compiled(
            QStringLiteral(
                "\\b(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\s+\\d{1,2},\\s+\\d{4}\\b"),
            QRegularExpression::UseUnicodePropertiesOption);
        compiled.optimize();
        return compiled;
    }();
    return pattern;
}

// Reads a matched date ("Sep 05, 2025", any whitespace between the parts) as the start of that day in
// local time; nothing for a day that the month does not have.
std::optional<QDateTime> readDate(QStringView matched)
{
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto monthIndex = std::find_if(std::begin(months), std::end(months), [&](const char* name) {
        return matched.startsWith(QLatin1String(name));
    });
    if (monthIndex == std::end(months))
        return std::nullopt;
    const auto number = [](QStringView digits) {
        int value = 0;
        for (const QChar c : digits)
            value = value * 10 + c.digitValue();
        return value;
    };
    QStringView rest = matched.mid(3).trimmed();
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const int day = number(rest.left(comma));
    const int year = number(rest.mid(comma + 1).trimmed());
    const int month = int(monthIndex - std::begin(months)) + 1;
    const QDate date(year, month, day);
    if (!date.isValid() || date.day() != day)
        return std::nullopt;
    return date.startOfDay();
}

// The text of a page with the box of every UTF-16 unit of it (a null box for the spaces and line
// breaks between words), as a document viewer's selection sees them.
class PageText {
public:
    explicit PageText(const Page& page)
        : m_page(page)
    {
        qsizetype length = 0;
        for (const Word& word : page.words)
            length += word.text.size() + 1;
        m_text.reserve(length);
        m_boxes.reserve(length);
        m_wordStarts.reserve(page.words.size());
        for (const Word& word : page.words) {
            m_wordStarts.append(m_text.size());
            m_text += word.text;
            m_boxes += word.glyphs;
            m_boxes.resize(m_text.size()); // a word without a box per unit gets null boxes
            if (word.endsLine || word.spaceAfter) {
                m_text += word.endsLine ? QLatin1Char('\n') : QLatin1Char(' ');
                m_boxes.append(QRectF());
            }
        }
    }

    const QString& text() const { return m_text; }

    // The bounds of a range of the text: the union of its glyphs' boxes.
    QRectF bounds(qsizetype start, qsizetype length) const
    {
        QRectF united;
        for (qsizetype i = start; i < start + length && i < m_boxes.size(); ++i) {
            if (!m_boxes.at(i).isNull())
                united = united.isNull() ? m_boxes.at(i) : united.united(m_boxes.at(i));
        }
        return united;
    }

    // The words (indexes, in reading order) that reach into the horizontal span [left, right].
    QList<qsizetype> wordsAcross(double left, double right) const
    {
        QList<qsizetype> indexes;
        for (qsizetype w = 0; w < m_page.words.size(); ++w) {
            const QRectF& bounds = m_page.words.at(w).bounds;
            if (bounds.right() >= left && bounds.left() <= right)
                indexes.append(w);
        }
        return indexes;
    }

    // The text of the glyphs whose centres lie in area, in reading order; words are separated by
    // whitespace unless they touch in the page's text. Only the candidate words are looked at.
    QString textIn(const QRectF& area, const QList<qsizetype>& candidates) const
    {
        QString text;
        qsizetype previousWord = -2;
        const QList<Word>& words = m_page.words;
        for (const qsizetype w : candidates) {
            const Word& word = words.at(w);
            const QRectF& bounds = word.bounds;
            if (bounds.right() < area.left() || bounds.left() > area.right() ||
                bounds.bottom() < area.top() || bounds.top() > area.bottom())
                continue;
            const qsizetype start = m_wordStarts.at(w);
            bool first = true;
            for (qsizetype i = 0; i < word.text.size(); ++i) {
                const QRectF& glyph = m_boxes.at(start + i);
                if (glyph.isNull() || !area.contains(glyph.center()))
                    continue;
                if (first) {
                    const bool touching =
                        previousWord == w - 1 && !words.at(w - 1).spaceAfter && !words.at(w - 1).endsLine;
                    if (!text.isEmpty() && !touching)
                        text += QLatin1Char(' ');
                    first = false;
                }
                text += word.text.at(i);
            }
            if (!first)
                previousWord = w;
        }
        return text;
    }

private:
    const Page& m_page;
    QString m_text;
    QList<QRectF> m_boxes;
    QList<qsizetype> m_wordStarts;
};

struct LocatedDate {
    QString matched;
    QRectF bounds; // page space: y grows upward, so top() is the lowest edge and bottom() the highest
};

double minY(const QRectF& r)
{
    return r.top();
}
double maxY(const QRectF& r)
{
    return r.bottom();
}

void appendPageEvents(const Page& page, const QString& source, QList<AcademicEvent>& events)
{
    const PageText pageText(page);
    if (pageText.text().isEmpty())
        return;

    QList<LocatedDate> located;
    for (auto it = datePattern().globalMatch(pageText.text()); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QRectF bounds = pageText.bounds(match.capturedStart(), match.capturedLength());
        if (bounds.width() <= 0 || bounds.height() <= 0)
            continue;
        located.append({match.captured(), bounds});
    }
    if (located.isEmpty())
        return;

    const QRectF& box = page.box;
    const double columnWidth = box.width() / 3;
    for (int column = 0; column < 3; ++column) {
        const double left = box.left() + columnWidth * column;
        const double right = left + columnWidth;
        QList<const LocatedDate*> dates;
        for (const LocatedDate& date : located) {
            const double middle = date.bounds.center().x();
            if (left <= middle && middle < right)
                dates.append(&date);
        }
        if (dates.isEmpty())
            continue;
        std::stable_sort(dates.begin(), dates.end(), [](const LocatedDate* a, const LocatedDate* b) {
            return a->bounds.center().y() > b->bounds.center().y();
        });
        const QList<qsizetype> columnWords = pageText.wordsAcross(left, right);

        for (qsizetype i = 0; i < dates.size(); ++i) {
            const QRectF& date = dates.at(i)->bounds;
            const double top = maxY(date) + 2;
            const double x = date.right() + 1;
            const double bottom = i + 1 < dates.size() ? maxY(dates.at(i + 1)->bounds) + 0.5 : minY(box);
            if (x >= right || bottom >= top)
                continue;
            const QString band =
                pageText.textIn(QRectF(x, bottom, right - x, top - bottom), columnWords).simplified();
            if (band.isEmpty())
                continue;
            events += parseEventText(dates.at(i)->matched + QLatin1Char(' ') + band, source);
        }
    }
}

ImportError stoppedBy(PdfExtraction::Stop stop)
{
    switch (stop) {
    case PdfExtraction::Stop::tooManyPages:
        return ImportError::tooManyPages();
    case PdfExtraction::Stop::outOfTime:
        return ImportError::tookTooLong();
    case PdfExtraction::Stop::cancelled:
        break;
    case PdfExtraction::Stop::tooMuchText:
        return ImportError::tooMuchText();
    }
    return ImportError::cancelled();
}

} // namespace

QList<AcademicEvent> parseEventText(const QString& text, const QString& source)
{
    QList<AcademicEvent> events;
    QList<QRegularExpressionMatch> matches;
    for (auto it = datePattern().globalMatch(text); it.hasNext();)
        matches.append(it.next());
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const QRegularExpressionMatch& match = matches.at(i);
        const auto date = readDate(match.capturedView());
        if (!date)
            continue;
        const qsizetype end = i + 1 < matches.size() ? matches.at(i + 1).capturedStart() : text.size();
        const QString title = text.mid(match.capturedEnd(), end - match.capturedEnd()).simplified();
        if (title.isEmpty())
            continue;
        events.append(AcademicEvent::fresh(*date, title, source));
    }
    AcademicEvent::sortByDate(events);
    return events;
}

EventsResult parsePages(const QList<std::optional<Page>>& pages, const QString& source)
{
    QList<AcademicEvent> events;
    for (const auto& page : pages) {
        if (page)
            appendPageEvents(*page, source, events);
    }
    if (events.isEmpty())
        return fail(ImportError::noEvents());
    AcademicEvent::sortByDate(events);
    return events;
}

EventsResult parsePDF(const QByteArray& pdf, const QString& source)
{
    const auto pages = PdfPositionedText::readPages(pdf);
    if (!pages)
        return fail(ImportError::unreadablePDF());
    return parsePages(*pages, source);
}

EventsResult parsePDF(const QByteArray& pdf, const QString& source, PdfExtraction::Pace& pace)
{
    const auto pages = PdfPositionedText::readPages(pdf, pace);
    if (const auto stop = pace.stop())
        return fail(stoppedBy(*stop));
    if (!pages)
        return fail(ImportError::unreadablePDF());
    return parsePages(*pages, source);
}

QList<QUrl> calendarPDFLinks(const QString& html, const QUrl& pageURL)
{
    static const QRegularExpression link(
        QStringLiteral("href=[\"']([^\"']*academic-calendar[^\"']*\\.pdf)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression schemePrefix(QStringLiteral("\\A[A-Za-z][A-Za-z0-9+.-]*:"));
    QList<QUrl> links;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        QString value = it.next().captured(1);
        value.replace(QLatin1String("&amp;"), QLatin1String("&"));
        const QUrl reference(value);
        if (!reference.isValid())
            continue;
        const QUrl resolved = pageURL.resolved(reference);
        if (!resolved.isValid() || resolved.isRelative())
            continue;
        // A link written with its own scheme must say "https" exactly; a relative one takes the page's.
        const QRegularExpressionMatch scheme = schemePrefix.match(value);
        const QString written = scheme.hasMatch() ? scheme.captured().chopped(1) : resolved.scheme();
        if (written == QLatin1String("https") && resolved.scheme() == QLatin1String("https"))
            links.append(resolved);
    }
    return links;
}

namespace {

ImportResult widen(EventsResult result)
{
    if (!result)
        return fail(ImportFailure(result.error()));
    return std::move(*result);
}

// Reads source in a reader process owned by context and hands the dates to done on context's thread.
// unreadable is the error of bytes that are not a PDF; a reader that ended without an answer says why.
void readInBackground(QObject* context, const PdfExtraction::Source& source, const QString& sourceURL,
                      const PdfExtraction::Limits& reading, ImportError unreadable, Completion done,
                      Progress progress)
{
    auto* run = new PdfExtraction::Run(source, PdfExtraction::Output::positionedPages, reading, context);
    if (progress)
        QObject::connect(run, &PdfExtraction::Run::progressed, run, progress);
    QObject::connect(run, &PdfExtraction::Run::finished, run, [run, sourceURL, unreadable, done] {
        run->deleteLater();                                     // it is still delivering its end
        const PdfExtraction::Outcome& outcome = run->outcome(); // read before done is called
        if (outcome)
            return done(widen(parsePages(outcome->pages, sourceURL)));
        const PdfExtraction::ReadError& error = outcome.error();
        switch (error.kind) {
        case PdfExtraction::ReadError::Kind::stopped:
            return done(fail(ImportFailure(stoppedBy(error.stop))));
        case PdfExtraction::ReadError::Kind::fileNotRead:
            return done(fail(ImportFailure(error.fileError.text())));
        case PdfExtraction::ReadError::Kind::notAPdf:
            return done(fail(ImportFailure(unreadable)));
        case PdfExtraction::ReadError::Kind::readerMissing:
        case PdfExtraction::ReadError::Kind::readerNotStarted:
        case PdfExtraction::ReadError::Kind::outOfMemory:
        case PdfExtraction::ReadError::Kind::readerStopped:
            break;
        }
        done(fail(ImportFailure(ImportError::readerFailed(error.kind))));
    });
}

} // namespace

void parsePDFInBackground(const QByteArray& pdf, const QString& source, QObject* context, Completion done,
                          const PdfExtraction::Limits& reading, Progress progress)
{
    readInBackground(context, PdfExtraction::Source::data(pdf), source, reading, ImportError::unreadablePDF(),
                     std::move(done), std::move(progress));
}

void importChosenPDF(const QString& path, QObject* context, Completion done, const Limits& limits,
                     Progress progress)
{
    readInBackground(context, PdfExtraction::Source::file(path, limits.maxBytes), QString(), limits.reading,
                     ImportError::unreadableChosenPDF(), std::move(done), std::move(progress));
}

} // namespace AcademicCalendarImport
