// Every thread the application starts goes through startThread (model/Parallel.h), which turns
// the system's refusal of a thread into a reason the caller can act on instead of an exception
// that ends the process. This test reads every source file and names each place that starts a
// thread some other way.

#include "SourceScan.h"

#include <QRegularExpression>
#include <QTest>

class TestThreadStarts : public QObject {
    Q_OBJECT
private slots:
    void everyThreadStartsThroughStartThread()
    {
        static const QRegularExpression ownStart(QStringLiteral(
            R"(\bstd::thread\s*[({]|\bstd::thread\s+\w+\s*[({]|\bstd::(async|jthread)\b|\bQThread::create\b|)"
            R"(\bpublic\s+QThread\b|\bQtConcurrent\b|\bQThreadPool\b|\bpthread_create\b)"));
        const QStringList found =
            sourceMatches(QStringLiteral(ORVANE_SOURCE_DIR "/src"), ownStart,
                          [](const QString& relative) { return relative == u"model/Parallel.cpp"; });
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_APPLESS_MAIN(TestThreadStarts)
#include "tst_threadstarts.moc"
