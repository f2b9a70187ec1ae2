#pragma once

// One GET of an https address with the limits every download of ours keeps: it never leaves https
// (a redirect to http is refused and the final address is checked), fails after a stretch of silence,
// and stops reading a body larger than a cap.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QObject;

struct HttpsResponse {
    enum class Outcome {
        received, // an HTTP response arrived: see statusCode; body holds the whole body of a 2xx answer
        tooLarge, // the body (or its announced length) exceeded the cap; nothing of it is kept
        failed,   // the transfer failed: see errorText
    };
    Outcome outcome = Outcome::failed;
    int statusCode = 0;
    QByteArray body;
    QString errorText;
};

struct HttpsLimits {
    std::chrono::milliseconds silence{std::chrono::seconds(60)};
    qint64 maxBodyBytes = 50 * 1024 * 1024;
};

// Starts the GET on network's thread and calls done once with the response, unless context is destroyed
// first (network's replies die with network). A URL that is not https fails without a request.
void httpsGet(QNetworkAccessManager& network, const QUrl& url, const HttpsLimits& limits, QObject* context,
              std::function<void(const HttpsResponse&)> done);
