/*
 * Reads the time of day and the date from the system clock, and names the local zone in TZ.
 */
#include "core/clock.h"

#include <QDateTime>

double SystemClock::secondsSinceMidnight() const
{
    const QTime now = QTime::currentTime();
    return now.msecsSinceStartOfDay() / 1000.0;
}

QDate SystemClock::today() const
{
    return QDate::currentDate();
}

void readTimeZoneOnce()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}
