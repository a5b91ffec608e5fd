/*
 * The tests set or clear TZ in the process environment and then call readTimeZoneOnce. They then
 * read TZ back, or compare the UTC offsets QDateTime computes before and after the call.
 */
#include "core/clock.h"

#include <QDateTime>
#include <QTest>

#include <ctime>

// The time zone named once: TZ names the system's zone file when it was unset, and is left as
// it was otherwise; the local times made are the same as before.
class TestTimeZone : public QObject {
    Q_OBJECT

private slots:
    void namedOnlyWhenUnset_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("unset") << false << QByteArray() << QByteArray(":/etc/localtime");
        QTest::newRow("a zone") << true << QByteArray("Europe/Rome") << QByteArray("Europe/Rome");
        // An empty TZ still counts as set and must stay empty, not be replaced by the zone file.
        QTest::newRow("empty (UTC for the C library)") << true << QByteArray() << QByteArray();
    }
    void namedOnlyWhenUnset()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (set)
            qputenv("TZ", before);
        else
            qunsetenv("TZ");
        readTimeZoneOnce();
        // TZ must be set afterwards in every row, even the empty one.
        QVERIFY(qEnvironmentVariableIsSet("TZ"));
        QCOMPARE(qgetenv("TZ"), after);
    }

    void sameLocalTimes()
    {
        // Dates in January, July and late March, so offsets from both seasons and a date near a
        // seasonal change are compared.
        const QList<QDateTime> moments = {
            QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC),
            QDateTime(QDate(2026, 7, 15), QTime(9, 0), Qt::UTC),
            QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC),
        };
        qunsetenv("TZ");
        // tzset makes the C library read TZ again, so the offsets below follow its current value.
        tzset();
        QList<int> offsets;
        for (const QDateTime &m : moments)
            offsets << m.toLocalTime().offsetFromUtc();
        readTimeZoneOnce();
        // Reread after readTimeZoneOnce may have set TZ, so the second offsets come from the zone
        // it named.
        tzset();
        for (int i = 0; i < moments.size(); ++i)
            QCOMPARE(moments[i].toLocalTime().offsetFromUtc(), offsets[i]);
    }
};

QTEST_GUILESS_MAIN(TestTimeZone)
#include "tst_time_zone.moc"
