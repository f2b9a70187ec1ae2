#include "Golden.h"

#include <QFile>
#include <QtTest>

#include <algorithm>

void compareGolden(const QString& actual, const QString& path)
{
    if (qEnvironmentVariableIsSet("ORVANE_WRITE_GOLDEN")) {
        // Set by cmake/OrvaneTest.cmake together with the time zone and the locale.
        QVERIFY2(qEnvironmentVariableIsSet("ORVANE_TEST_ENVIRONMENT"),
                 "golden files are written only in the tests' own environment: run `make golden`");
        QFile f(path);
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path + u": " + f.errorString()));
        f.write(actual.toUtf8());
    }
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path + u": " + f.errorString()));
    const QString expected = QString::fromUtf8(f.readAll());
    if (actual != expected) {
        const QStringList a = actual.split(u'\n');
        const QStringList e = expected.split(u'\n');
        for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
            if (a.value(i) != e.value(i)) {
                qWarning("%s: first difference at line %lld:\n  actual:   %s\n  expected: %s",
                         qPrintable(path), qlonglong(i + 1), qPrintable(a.value(i)), qPrintable(e.value(i)));
                break;
            }
        }
    }
    QCOMPARE(actual, expected);
}
