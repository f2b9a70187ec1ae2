/*
 * Tests Result: * reads a value, error() reads the error, and fail() wraps an error of any type.
 * Result<void> succeeds with empty braces and, as check shows, carries a QString error.
 */
#include "model/Result.h"

#include <QtTest>

namespace {
struct ParseError {
    QString text;
};

Result<int, ParseError> half(int v)
{
    if (v % 2)
        return fail(ParseError{QStringLiteral("odd")});
    return v / 2;
}

Result<void> check(bool good)
{
    if (!good)
        return fail(QStringLiteral("bad"));
    return {};
}
} // namespace

class TestResult : public QObject {
    Q_OBJECT
private slots:
    void valuesAndErrors()
    {
        QCOMPARE(*half(8), 4);
        QVERIFY(!half(3));
        QCOMPARE(half(3).error().text, QStringLiteral("odd"));
        QVERIFY(check(true).ok());
        QCOMPARE(check(false).error(), QStringLiteral("bad"));
    }
};

QTEST_GUILESS_MAIN(TestResult)
#include "tst_result.moc"
