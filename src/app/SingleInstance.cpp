/*
 * Keeps one running launch per store. The constructor derives a per-user socket path from the
 * store's path. start() first tries to hand over to a launch already listening there, and
 * otherwise listens itself. A later launch sends "activate\n" and waits for "ok\n"; the listener
 * replies, emits activationRequested and closes the connection.
 */
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Each wait (connect, write and every read) is bounded by this, so a listener that never answers
// costs at most 3 s per step instead of hanging the launch.
constexpr int answerTimeoutMs = 3000;
const QByteArray request = "activate\n";
const QByteArray answer = "ok\n";

} // namespace

SingleInstance::SingleInstance(const QString& storePath, QObject* parent)
    : QObject(parent)
{
    const QFileInfo info(storePath);
    // An existing store is named by its canonical path, so links or relative paths to one file
    // share one socket; a store not yet created falls back to its absolute path.
    const QString canonical = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    // Only the first 24 hex characters (96 bits) of the SHA-256 digest are kept in the name.
    const QByteArray key =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The user id in the name keeps different users' sockets apart, even when the temporary folder
    // is shared.
    m_name =
        QDir(folder).filePath(QStringLiteral("orvane-%1-%2.socket").arg(::getuid()).arg(QLatin1String(key)));
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::start()
{
    if (askRunningLaunch())
        return Outcome::handedOver;
    if (listen())
        return Outcome::first;
    // Another launch may have started listening in the meantime.
    if (askRunningLaunch())
        return Outcome::handedOver;
    // A socket left by a launch that ended without removing it.
    QLocalServer::removeServer(m_name);
    listen();
    return Outcome::first;
}

bool SingleInstance::askRunningLaunch() const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(answerTimeoutMs))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return false;
    // The reply may arrive in pieces, so this keeps waiting until all three bytes of "ok\n" are
    // in.
    while (socket.bytesAvailable() < answer.size()) {
        if (!socket.waitForReadyRead(answerTimeoutMs))
            return false;
    }
    return socket.read(answer.size()) == answer;
}

bool SingleInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                    if (!socket->canReadLine())
                        return;
                    // Reading is capped at a short line. Anything other than the exact request
                    // gets no answer, but the connection is closed all the same.
                    const QByteArray line = socket->readLine(64);
                    if (line == request) {
                        socket->write(answer);
                        socket->flush();
                        emit activationRequested();
                    }
                    socket->disconnectFromServer();
                });
            }
        });
    }
    // start() may call this twice: the server is created only once, and a second call retries
    // listening only if the first one failed.
    return m_server->isListening() || m_server->listen(m_name);
}
