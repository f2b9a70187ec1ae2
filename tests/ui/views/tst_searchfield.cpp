/*
 * Drives SearchField with a hand-advanced clock to check its debounce: typing waits for a quiet
 * spell before text() and textChanged catch up, while Return, the clear button, a caller's setText
 * and hiding each settle the pending update at once. init gives each test a new field whose timer
 * is a ManualTimer reading m_now, and advance both moves that clock and fires anything due.
 */
#include "ui/SearchField.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {

// A debounce timer on a hand-driven clock.
class ManualTimer final : public DebounceTimer {
public:
    explicit ManualTimer(std::chrono::milliseconds* now)
        : m_now(now)
    {}
    // Starting again replaces both the deadline and the callback, so each keystroke pushes
    // delivery back instead of adding a second one.
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        m_due = *m_now + delay;
        m_fire = std::move(fire);
    }
    void cancel() override { m_fire = nullptr; }
    bool isPending() const override { return bool(m_fire); }
    void fireIfDue()
    {
        if (m_fire && *m_now >= m_due) {
            // The callback is moved out and the slot cleared before the call, so a callback that
            // starts the timer again is not wiped out afterwards.
            auto fire = std::move(m_fire);
            m_fire = nullptr;
            fire();
        }
    }

private:
    std::chrono::milliseconds* m_now;
    std::chrono::milliseconds m_due{};
    std::function<void()> m_fire;
};

} // namespace

class TestSearchField : public QObject {
    Q_OBJECT

    std::chrono::milliseconds m_now{};
    // Owned by m_field once handed over, so it is valid only while that field lives and is
    // replaced with it in each init.
    ManualTimer* m_timer = nullptr;
    std::unique_ptr<SearchField> m_field;

    void advance(std::chrono::milliseconds by)
    {
        m_now += by;
        m_timer->fireIfDue();
    }
    void type(const QString& text) { QTest::keyClicks(m_field->lineEdit(), text); }

private slots:
    void init()
    {
        m_now = {};
        m_field = std::make_unique<SearchField>(QStringLiteral("Search students"));
        auto timer = std::make_unique<ManualTimer>(&m_now);
        m_timer = timer.get();
        m_field->setDebounceTimer(std::move(timer));
        m_field->show();
    }
    void cleanup() { m_field.reset(); }

    void burstGivesOneUpdateAfterTheLastKeystroke()
    {
        QSignalSpy delivered(m_field.get(), &SearchField::textChanged);
        type(QStringLiteral("a"));
        // With a 150 ms delay from the last key, c is typed at 200 ms, so at 349 ms nothing is
        // delivered and at 350 ms abc arrives once.
        advance(100ms);
        type(QStringLiteral("b"));
        advance(100ms);
        type(QStringLiteral("c"));
        advance(149ms);
        QCOMPARE(delivered.count(), 0);
        QCOMPARE(m_field->text(), QString());
        advance(1ms);
        QCOMPARE(delivered.count(), 1);
        QCOMPARE(m_field->text(), QStringLiteral("abc"));
        QCOMPARE(m_timer->isPending(), false);
    }

    void returnDeliversAtOnce()
    {
        QSignalSpy delivered(m_field.get(), &SearchField::textChanged);
        type(QStringLiteral("ab"));
        QTest::keyClick(m_field->lineEdit(), Qt::Key_Return);
        QCOMPARE(delivered.count(), 1);
        QCOMPARE(m_field->text(), QStringLiteral("ab"));
        advance(1s); // the cancelled update never writes again
        QCOMPARE(delivered.count(), 1);
    }

    void editBackToDeliveredTextSchedulesNothing()
    {
        QSignalSpy delivered(m_field.get(), &SearchField::textChanged);
        type(QStringLiteral("x"));
        QTest::keyClick(m_field->lineEdit(), Qt::Key_Backspace);
        // Backspace returns the draft to the already delivered empty text, so no update is left
        // pending.
        QCOMPARE(m_timer->isPending(), false);
        advance(1s);
        QCOMPARE(delivered.count(), 0);
    }

    void clearButtonEmptiesAtOnce()
    {
        type(QStringLiteral("abc"));
        advance(150ms);
        QVERIFY(m_field->clearButton()->isVisible());
        QSignalSpy delivered(m_field.get(), &SearchField::textChanged);
        m_field->clearButton()->click();
        QCOMPARE(m_field->draft(), QString());
        QCOMPARE(m_field->text(), QString());
        QCOMPARE(delivered.count(), 1);
        QVERIFY(!m_field->clearButton()->isVisible());
    }

    void callerReplacingTextDiscardsPendingUpdate()
    {
        QSignalSpy delivered(m_field.get(), &SearchField::textChanged);
        type(QStringLiteral("abc"));
        // setText drops the pending abc instead of delivering it later.
        m_field->setText(QString());
        QCOMPARE(m_field->draft(), QString());
        advance(1s);
        QCOMPARE(delivered.count(), 0);
        m_field->setText(QStringLiteral("nurse"));
        QCOMPARE(m_field->draft(), QStringLiteral("nurse"));
        QCOMPARE(m_timer->isPending(), false);
    }

    void hidingDropsUndeliveredTyping()
    {
        type(QStringLiteral("ab"));
        m_field->hide();
        advance(1s);
        QCOMPARE(m_field->text(), QString());
        m_field->show(); // shows the delivered text again
        QCOMPARE(m_field->draft(), QString());
    }
};

QTEST_MAIN(TestSearchField)
#include "tst_searchfield.moc"
