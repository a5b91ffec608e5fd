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
