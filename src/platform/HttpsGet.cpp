/*
 * Performs one guarded GET. A non-https URL is answered on a later turn without a request.
 * Otherwise the reply is watched by a silence timer, which each sign of progress restarts, and by
 * a byte cap, checked against both the announced length and the bytes gathered so far. All
 * handlers share one Transfer: the timer and cap handlers set its flags before aborting, so the
 * finished handler can tell those aborts from network errors. The finished handler then builds one
 * HttpsResponse for done.
 */
#include "platform/HttpsGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace {

bool isHttps(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https");
}

// timedOut and tooLarge are set before the abort they cause; finished stops a second finished
// signal from calling done again.
struct Transfer {
    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
    bool finished = false;
};

} // namespace

void httpsGet(QNetworkAccessManager& network, const QUrl& url, const HttpsLimits& limits, QObject* context,
              std::function<void(const HttpsResponse&)> done)
{
    if (!isHttps(url)) {
        HttpsResponse response;
        response.errorText = QStringLiteral("Only https addresses are downloaded.");
        // Going through a zero timer keeps done asynchronous, and it is dropped if context dies
        // first.
        QTimer::singleShot(0, context, [done = std::move(done), response] { done(response); });
        return;
    }

    QNetworkRequest request(url);
    // This policy refuses a redirect from https to http and reports InsecureRedirectError.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    // Shared because several lambdas use it and may outlive this function.
    auto transfer = std::make_shared<Transfer>();

    // Silence: no byte and no progress for limits.silence, from the start of the request on.
    auto* silence = new QTimer(reply);
    silence->setSingleShot(true);
    silence->setInterval(limits.silence);
    QObject::connect(silence, &QTimer::timeout, reply, [reply, transfer] {
        transfer->timedOut = true;
        reply->abort();
    });
    silence->start();
    // Headers, redirects and the TLS handshake restart the timer like data does, so a slow but
    // live transfer is not cut off.
    const auto heard = [silence] { silence->start(); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, silence, heard);
    QObject::connect(reply, &QNetworkReply::redirected, silence, heard);
    QObject::connect(reply, &QNetworkReply::encrypted, silence, heard);

    const qint64 cap = limits.maxBodyBytes;
    const auto overCap = [reply, transfer] {
        transfer->tooLarge = true;
        transfer->body.clear();
        reply->abort();
    };
    // A Content-Length over the cap aborts before any body is read; with the default 50 MiB cap,
    // an announced 60 MiB stops at the headers.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, overCap] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap)
            overCap();
    });
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, transfer, cap, overCap, heard] {
        heard();
        // After the cap is exceeded, further data is neither read nor kept.
        if (transfer->tooLarge)
            return;
        transfer->body += reply->readAll();
        if (transfer->body.size() > cap)
            overCap();
    });

    QObject::connect(
        reply, &QNetworkReply::finished, context, [reply, transfer, cap, silence, done = std::move(done)] {
            if (transfer->finished)
                return;
            transfer->finished = true;
            // Stopping the timer keeps it from aborting a reply that has already finished.
            silence->stop();
            reply->deleteLater();
            HttpsResponse response;
            if (transfer->tooLarge) {
                response.outcome = HttpsResponse::Outcome::tooLarge;
                done(response);
                return;
            }
            if (transfer->timedOut) {
                response.errorText = QStringLiteral("The request timed out.");
                done(response);
                return;
            }
            const QNetworkReply::NetworkError error = reply->error();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // The final address is checked too, in case a redirect reached a non-https address
            // without that error.
            if (error == QNetworkReply::InsecureRedirectError || !isHttps(reply->url())) {
                response.errorText =
                    QStringLiteral("The server redirected the download to an address that is not https.");
            } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
                // An answer, if not the one hoped for: its body does not matter.
                response.outcome = HttpsResponse::Outcome::received;
                response.statusCode = status.toInt();
            } else if (error == QNetworkReply::NoError) {
                // Bytes that arrived after the last readyRead are taken here, and the cap is
                // checked once more.
                transfer->body += reply->readAll();
                if (transfer->body.size() > cap) {
                    response.outcome = HttpsResponse::Outcome::tooLarge;
                } else {
                    response.outcome = HttpsResponse::Outcome::received;
                    response.statusCode = status.toInt();
                    response.body = std::move(transfer->body);
                }
            } else {
                // Other network errors, including ones with no HTTP status, fail with Qt's error
                // text.
                response.errorText = reply->errorString();
            }
            done(response);
        });
}
