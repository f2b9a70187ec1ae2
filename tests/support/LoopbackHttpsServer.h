#pragma once

// An HTTP/1.1 server on 127.0.0.1 for download tests, over TLS with a certificate made at test time
// (trusted only inside the test process) or in the clear. Each path answers with a canned reply; every
// request target that arrives is recorded.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <optional>

class LoopbackHttpsServer : public QTcpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html; charset=utf-8";
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool sendLength = true;    // without it the body ends when the connection closes
        bool answers = true;       // false: read the request and send nothing
        qsizetype stallAfter = -1; // send the head and this many body bytes, then fall silent
    };

    struct Identity {
        QSslCertificate certificate;
        QSslKey key;
    };

    // A self-signed certificate for 127.0.0.1 and localhost, made with the openssl program; nothing when
    // it is not installed.
    static std::optional<Identity> makeIdentity();
    // Adds the certificate to this process's trusted authorities (the system's stay as they are).
    static void trust(const QSslCertificate& certificate);

    // Listens on 127.0.0.1 at a free port; over TLS when an identity is given.
    bool start(std::optional<Identity> identity);
    QUrl url(const QString& target) const;
    void route(const QByteArray& target, const Reply& reply) { m_routes.insert(target, reply); }
    const QList<QByteArray>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void answer(QTcpSocket* socket, const QByteArray& target);

    std::optional<Identity> m_identity;
    QHash<QByteArray, Reply> m_routes;
    QList<QByteArray> m_requests;
};
