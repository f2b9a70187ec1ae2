#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One Orvane per store on a user's session. The first launch answers on a local socket of this
// user's own (in the runtime folder, named for the store's path); a later launch finds it there,
// asks it to bring its window forward and ends. The store's lock file remains what keeps a
// second process out when the socket cannot be reached (another session of the same user).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        first,      // no other launch answered: this one listens and goes on
        handedOver, // a running launch was asked to come forward: this one ends
    };

    explicit SingleInstance(const QString& storePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Asks a running launch to come forward, or else starts listening for later launches.
    Outcome start();

    // The socket's address (a path in the user's runtime folder).
    QString serverName() const { return m_name; }

signals:
    // A later launch asked this one to bring its main window forward.
    void activationRequested();

private:
    bool askRunningLaunch() const;
    bool listen();

    QString m_name;
    QLocalServer* m_server = nullptr;
};
