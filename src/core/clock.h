#pragma once

#include <QDate>

// Time of day and today's date. Production reads the system clock; tests set their own.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since midnight, with fractions.
    virtual double secondsSinceMidnight() const = 0;
    virtual QDate today() const = 0;
};

class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() const override;
    QDate today() const override;
};

// Names the system's time zone file in TZ when TZ is not set, before any local time is made.
// Qt asks the C library to check the zone (tzset) at every local time it makes, and with TZ
// unset glibc looks at /etc/localtime again each time: the record screen's 10,000 drills spent
// a quarter of their opening there. Named, the zone is the same and is read once. A TZ already
// set, even empty, is left as it is.
void readTimeZoneOnce();

// A clock that stands still until a test moves it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(double seconds = 36000.0, QDate date = QDate(2026, 5, 4))
        : seconds_(seconds), date_(date) {}
    double secondsSinceMidnight() const override { return seconds_; }
    QDate today() const override { return date_; }
    void set(double seconds) { seconds_ = seconds; }
    void advance(double seconds) { seconds_ += seconds; }
    void setDate(QDate date) { date_ = date; }

private:
    double seconds_;
    QDate date_;
};
