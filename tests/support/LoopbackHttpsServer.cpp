#include "LoopbackHttpsServer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

std::optional<LoopbackHttpsServer::Identity> LoopbackHttpsServer::makeIdentity()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    QTemporaryDir dir;
    if (openssl.isEmpty() || !dir.isValid())
        return std::nullopt;
    QProcess process;
    process.start(openssl,
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    QFile certificate(dir.filePath(QStringLiteral("cert.pem")));
    QFile key(dir.filePath(QStringLiteral("key.pem")));
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return std::nullopt;
    Identity identity{QSslCertificate(certificate.readAll()), QSslKey(key.readAll(), QSsl::Ec)};
    if (identity.certificate.isNull() || identity.key.isNull())
        return std::nullopt;
    return identity;
}

void LoopbackHttpsServer::trust(const QSslCertificate& certificate)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

bool LoopbackHttpsServer::start(std::optional<Identity> identity)
{
    m_identity = std::move(identity);
    return listen(QHostAddress::LocalHost);
}

QUrl LoopbackHttpsServer::url(const QString& target) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(m_identity ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(serverPort())
                    .arg(target));
}

void LoopbackHttpsServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket* socket = m_identity ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        if (request->contains("\r\n\r\n"))
            return;
        *request += socket->readAll();
        if (!request->contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = request->left(request->indexOf("\r\n")).split(' ');
        answer(socket, requestLine.value(1));
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (m_identity) {
        auto* tls = static_cast<QSslSocket*>(socket);
        tls->setLocalCertificate(m_identity->certificate);
        tls->setPrivateKey(m_identity->key);
        // A client that refuses the certificate just goes away.
        connect(tls, &QSslSocket::sslErrors, tls, [tls] { tls->abort(); });
        tls->startServerEncryption();
    }
}

void LoopbackHttpsServer::answer(QTcpSocket* socket, const QByteArray& target)
{
    m_requests.append(target);
    Reply missing;
    missing.status = 404;
    missing.body = "not found";
    missing.contentType = "text/plain";
    const Reply reply = m_routes.value(target, missing);
    if (!reply.answers)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) +
                      " Canned\r\nContent-Type: " + reply.contentType + "\r\nConnection: close\r\n";
    if (reply.sendLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    if (reply.stallAfter >= 0) {
        socket->write(head + reply.body.left(reply.stallAfter));
        return;
    }
    socket->write(head + reply.body);
    socket->disconnectFromHost();
}
