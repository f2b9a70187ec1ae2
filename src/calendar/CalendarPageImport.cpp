// The download of the configured calendar page and of the calendar PDF it links to.

#include "calendar/AcademicCalendarImport.h"
#include "platform/HttpsGet.h"

#include <QNetworkAccessManager>
#include <QStringDecoder>
#include <QTimer>

namespace AcademicCalendarImport {
namespace {

bool isSuccess(const HttpsResponse& response)
{
    return response.statusCode >= 200 && response.statusCode <= 299;
}

// One import: lives as a child of the caller's context, so the caller going away aborts the downloads.
class PageImport : public QObject {
public:
    PageImport(QObject* context, const Limits& limits, Completion done, Progress progress)
        : QObject(context)
        , m_limits{limits.silence, limits.maxBytes}
        , m_reading(limits.reading)
        , m_done(std::move(done))
        , m_progress(std::move(progress))
    {}

    void start(const QString& address)
    {
        const QUrl page(address, QUrl::StrictMode);
        if (!page.isValid() || page.scheme().toLower() != QLatin1String("https")) {
            QTimer::singleShot(0, this, [this] { finish(fail(ImportFailure(ImportError::invalidURL()))); });
            return;
        }
        httpsGet(m_network, page, m_limits, this, [this, page](const HttpsResponse& response) {
            if (const auto failure = failureOf(response))
                return finish(fail(*failure));
            if (response.body.startsWith("%PDF"))
                return read(response.body, page);
            followLink(response.body, page);
        });
    }

private:
    static std::optional<ImportFailure> failureOf(const HttpsResponse& response)
    {
        switch (response.outcome) {
        case HttpsResponse::Outcome::failed:
            return ImportFailure(response.errorText);
        case HttpsResponse::Outcome::tooLarge:
            return ImportFailure(ImportError::badResponse());
        case HttpsResponse::Outcome::received:
            break;
        }
        if (!isSuccess(response))
            return ImportFailure(ImportError::badResponse());
        return std::nullopt;
    }

    void followLink(const QByteArray& body, const QUrl& page)
    {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString html = decoder(body);
        if (decoder.hasError())
            return finish(fail(ImportFailure(ImportError::noPDF())));
        const QList<QUrl> links = calendarPDFLinks(html, page);
        if (links.isEmpty())
            return finish(fail(ImportFailure(ImportError::noPDF())));
        const QUrl pdf = links.first();
        httpsGet(m_network, pdf, m_limits, this, [this, pdf](const HttpsResponse& response) {
            if (const auto failure = failureOf(response))
                return finish(fail(*failure));
            read(response.body, pdf);
        });
    }

    void read(const QByteArray& pdf, const QUrl& source)
    {
        parsePDFInBackground(
            pdf, source.toString(QUrl::FullyEncoded), this,
            [this](const ImportResult& result) { finish(result); }, m_reading, m_progress);
    }

    void finish(const ImportResult& result)
    {
        const Completion done = std::move(m_done);
        deleteLater();
        done(result);
    }

    // A child, not a member: the object's connections are cut before its children (and their replies)
    // are destroyed, so no reply can call back into a half-destroyed import.
    QNetworkAccessManager& m_network = *new QNetworkAccessManager(this);
    HttpsLimits m_limits;
    PdfExtraction::Limits m_reading;
    Completion m_done;
    Progress m_progress;
};

} // namespace

void importFromPage(const QString& address, QObject* context, Completion done, const Limits& limits,
                    Progress progress)
{
    (new PageImport(context, limits, std::move(done), std::move(progress)))->start(address);
}

} // namespace AcademicCalendarImport
