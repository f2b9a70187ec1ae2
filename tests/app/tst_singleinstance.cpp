// Launches as real processes: the first listens, a second one hands over to it and ends, and a
// launch after the first was killed starts afresh.
#include "app/SingleInstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

const char* const childVariable = "ORVANE_LAUNCH_STORE";

// The child: one launch. Prints "first" or "handed over", then, if first, "activated" for every
// later launch that hands over to it.
int runLaunch(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(qEnvironmentVariable(childVariable));
    if (instance.start() == SingleInstance::Outcome::handedOver) {
        std::printf("handed over\n");
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::printf("activated\n");
        std::fflush(stdout);
    });
    std::printf("first\n");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime;

    void startLaunch(QProcess& process, const QString& store)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childVariable), store);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {});
    }

    static QByteArray nextLine(QProcess& process)
    {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(10000))
                return {};
        }
        return process.readLine().trimmed();
    }

private slots:
    void secondLaunchHandsOverToTheFirst()
    {
        QTemporaryDir data;
        const QString store = data.filePath(QStringLiteral("default.store"));
        QProcess first;
        startLaunch(first, store);
        QCOMPARE(nextLine(first), QByteArray("first"));

        for (int i = 0; i < 2; ++i) {
            QProcess second;
            startLaunch(second, store);
            QVERIFY(second.waitForFinished(10000));
            QCOMPARE(second.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.exitCode(), 0);
            QCOMPARE(second.readAllStandardOutput().trimmed(), QByteArray("handed over"));
            QCOMPARE(nextLine(first), QByteArray("activated"));
        }

        // A launch on another store is a first launch of its own.
        QProcess other;
        startLaunch(other, data.filePath(QStringLiteral("other.store")));
        QCOMPARE(nextLine(other), QByteArray("first"));
        other.kill();
        other.waitForFinished();

        // Killed, the first leaves its socket behind; the next launch takes its place.
        first.kill();
        QVERIFY(first.waitForFinished());
        QProcess next;
        startLaunch(next, store);
        QCOMPARE(nextLine(next), QByteArray("first"));
        next.kill();
        next.waitForFinished();
    }
};

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(childVariable))
        return runLaunch(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
