// Handing a page over on a thread of its own: the caller is never held longer than it chooses,
// and a handover it gave up on finishes on its own, knowing it was given up.

#include "printing/print_handover.h"

#include <QTest>

#include <chrono>
#include <future>
#include <memory>

using namespace std::chrono_literals;

class TestPrintHandover : public QObject {
    Q_OBJECT

private slots:
    void answeredInTime()
    {
        PrintHandover handover([] { return PrintOutcome::queueStopped(QStringLiteral("Aula")); });
        QVERIFY(handover.waitFor(10s));
        QVERIFY(handover.finished());
        QCOMPARE(handover.outcome().status, PrintStatus::QueueStopped);
        QCOMPARE(handover.outcome().message,
                 PrintOutcome::queueStopped(QStringLiteral("Aula")).message);
        QTRY_COMPARE(PrintHandover::running(), 0);
    }

    void silentWorkIsLeftBehind_data()
    {
        QTest::addColumn<bool>("destroyInsteadOfAbandon");
        QTest::newRow("abandoned") << false;
        QTest::newRow("destroyed while waiting") << true;
    }
    void silentWorkIsLeftBehind()
    {
        QFETCH(bool, destroyInsteadOfAbandon);
        // The work waits for `release`, as a thread inside a stopped server's library would.
        auto release = std::make_shared<std::promise<void>>();
        auto sawAbandoned = std::make_shared<std::promise<bool>>();
        std::future<bool> abandonedSeen = sawAbandoned->get_future();
        auto handover = std::make_unique<PrintHandover>(
            [wait = release->get_future().share(), sawAbandoned] {
                wait.wait();
                sawAbandoned->set_value(PrintHandover::abandonedOnThisThread());
                return PrintOutcome::printed();
            });
        const auto start = std::chrono::steady_clock::now();
        QVERIFY(!handover->waitFor(100ms));
        QVERIFY(std::chrono::steady_clock::now() - start < 5s);
        QVERIFY(!handover->finished());
        QCOMPARE(PrintHandover::running(), 1);
        if (destroyInsteadOfAbandon)
            handover.reset();
        else
            handover->abandon();

        // The work goes on by itself once it can, and learns nobody waits for it.
        release->set_value();
        QCOMPARE(abandonedSeen.wait_for(10s), std::future_status::ready);
        QVERIFY(abandonedSeen.get());
        QTRY_COMPARE(PrintHandover::running(), 0);
        if (handover) {
            QVERIFY(handover->finished());
            QVERIFY(handover->outcome().ok());
        }
    }

    void workNotAbandonedIsNotToldSo()
    {
        bool abandoned = true;
        PrintHandover handover([&abandoned] {
            abandoned = PrintHandover::abandonedOnThisThread();
            return PrintOutcome::printed();
        });
        QVERIFY(handover.waitFor(10s));
        QVERIFY(!abandoned);
        QVERIFY(!PrintHandover::abandonedOnThisThread());
    }
};

QTEST_GUILESS_MAIN(TestPrintHandover)
#include "tst_print_handover.moc"
